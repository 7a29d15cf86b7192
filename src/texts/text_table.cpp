/*
 * Looks up the game's fixed texts by key in one chosen language. Two constant tables hold the
 * data: one row of wordings for each language, and a list that ties each key to a column of those
 * rows. qel_loc_text() fills `loc_key` from that list and then has qel_change_loc() fill `loc_val`
 * in the same order, so a key and its text share an index. qel_get_loc_text() relies on that
 * shared index, so qel_loc_text() has to run before lookups can find anything.
 */
#include "texts/text_table.h"

#include <algorithm>

namespace orbit {
namespace {

// One row of the table below, filled by position: the language code comes first, then the texts in
// the order declared here. A field that is added, removed or moved needs the same change in every
// row. As all are of one type, two swapped texts would still compile, and a row that is too short
// would leave its last fields empty.
struct Language {
    std::string_view code, exit, leave_feedback, like_game, no, no_internet, ok, other_games,
        rate_it, rate_us, yes;
};

// The order of the rows does not matter for a known code, as the search goes by `code`; were a
// code listed twice, the first row would win.
constexpr Language languages[] = {
    {"ru", "Вы уверены, что хотите выйти?", "Оставьте отзыв", "Нравится игра?", "Нет",
     "Упс. вы не подключены к интернету", "Ок", "Другие игры", "Оцени!", "Оценить игру", "Да"},
    {"en", "Are you sure you want to quit?", "Leave feedback", "Like our game?", "No",
     "Oops. No internet connection!", "Ok", "Other games", "Rate it!", "Rate us", "Yes"},
    {"ar", "هل أنت واثق من أنك تريد الاغلاق؟", "اترك تعليقا", "هل أعجبتك لعبتنا؟", "لا",
     "نعتذر. لا يوجد اتصال بالإنترنت!", "حسنا", "ألعاب أخرى", "اترك لنا تقييما!", "اترك تقييما",
     "نعم"},
    {"de", "Bist du sicher, dass du aufhören willst?", "Hinterlasse eine Beurteilung",
     "Gefällt dir unser Spiel?", "Nein", "Hoppla. Keine Internetverbindung!", "Ok", "Andere Spiele",
     "Bewerte es!", "Bewerte uns", "Ja"},
    {"es", "¿Seguro que quieres salir?", "Deja un comentario", "¿Te gusta nuestro juego?", "No",
     "¡Ups! ¡No hay conexión a internet!", "Ok", "Otros juegos", "¡Califícalo!", "Califícanos",
     "Sí"},
    {"fa", "آیا مطمئن هستی که می خواهی بازی را ترک کنی؟", "نظر بدهید", "بازی ما را دوست دارید؟",
     "خیر", "اوه...اتصال شبکه یافت نشد!", "اکی", "بازیهای دیگر", "امتیاز دهید!",
     "به ما امتیاز دهید", "بله"},
    {"fr", "Êtes-vous sûr de vouloir quitter?", "Laissez un commentaire", "Vous aimez notre jeu ?",
     "Non", "Oups. Pas de connexion internet !", "Ok", "D’autres jeux", "Notez-le !",
     "Evaluez-nous", "Oui"},
    {"hi", "क्या आप वाकई छोड़ना चाहते हैं?", "फीडबैक दें", "क्या आपको हमारा गेम पसंद है?", "नहीं",
     "ओह। कोई इंटरनेट कनेक्शन नहीं!", "ठीक है", "अन्य खेल", "इसे रेट करें!", "हमें रेट करें", "हाँ"},
    {"id", "Anda yakin ingin keluar?", "Beri masukan", "Suka permainan kami?", "Tidak",
     "Ups. Tidak ada koneksi internet!", "Oke", "Berbagai permainan lain", "Beri penilaian!",
     "Beri kami nilai", "Ya"},
    {"it", "Conferma per uscire?", "Lascia il tuo feedback", "Ti piace questo gioco?", "No",
     "Ops, Nessuna connessione Internet rilevata!", "OK", "Altri giochi", "Dai un voto!",
     "Lascia il tuo voto", "Sì"},
    {"nl", "Weet je zeker dat je wilt stoppen?", "Laat feedback achter", "Vind je ons spel leuk?",
     "Nee", "Oeps. Geen internetverbinding!", "Oké", "Andere spellen", "Beoordelen!",
     "Beoordeel ons", "Ja"},
    {"pl", "Czy na pewno chcesz wyjść?", "Zostaw opinię", "Czy podoba Ci się ta gra?", "Nie",
     "Ups... nie masz połączenia z Internetem", "Okej", "Inne gry", "Oceń!", "Oceń grę", "Tak"},
    {"pt", "Você tem certeza de que quer sair?", "Deixe seu comentário", "Gostou do nosso jogo?",
     "Não", "Ops. Sem ligação à internet!", "Ok", "Outros jogos", "Avalie!", "Avalie-nos", "Sim"},
    {"ro", "Sigur vreți să părăsiți jocul?", "Lăsați o recenzie", "Îți place jocul?", "Nu",
     "Ups. Nu există nici o conexiune la internet", "Ok", "Alte jocuri", "Evaluați!",
     "Evaluează jocul", "Da"},
    {"th", "คุณแน่ใจหรือว่าคุณต้องการออก?", "แสดงความคิดเห็น", "ชอบเกมของเราหรือไม่?", "ไม่",
     "อุ๊ปส์  ไม่มีการเชื่อมต่ออินเทอร์เน็ต!", "ตกลง", "เกมอื่น ๆ", "ให้คะแนนเลย!", "ให้คะแนนเรา", "ใช่"},
    {"tr", "Çıkmak istediğine emin misin?", "Geribildirim bırakın", "Oyunumuzu beğendin mi?",
     "Hayır", "Ups. İnternet bağlantısı yok!", "Tamam", "Diğer oyunlar", "Oy verin!",
     "Bizi değerlendir", "Evet"},
    {"uk", "Ви впевнені, що бажаєте вийти?", "Залиште відгук", "Подобаєтся гра?", "Ні",
     "Ой... ви не підключені до інтернету", "Ok", "Інші ігри", "Оціни!", "Оцінити гру", "Так"},
    {"vi", "Bạn có chắc muốn thoát?", "Để lại phản hồi", "Bạn thích trò chơi của chúng tôi?",
     "Không", "Ôi. Không có kết nối internet!", "Ok", "Các trò chơi khác", "Hãy đánh giá!",
     "Đánh giá chúng tôi", "Có"},
    {"zh", "你确定你要退出吗？", "留下反馈", "喜欢我们的游戏吗？", "否", "哎呀，无网络连接！",
     "好的", "其他游戏", "请给予评价!", "给我们评价", "是"},
};

/// Keys that no screen shows yet share the wording of their nearest relative.
constexpr std::pair<std::string_view, std::string_view Language::*> keys[] = {
    {"5_stars", &Language::rate_it},
    {"exit", &Language::exit},
    {"exit_game", &Language::exit},
    {"leave_feedback", &Language::leave_feedback},
    {"like_game", &Language::like_game},
    {"no", &Language::no},
    {"no_internet", &Language::no_internet},
    {"ok", &Language::ok},
    {"other_games", &Language::other_games},
    {"rate_it", &Language::rate_it},
    {"rate_us", &Language::rate_us},
    {"send_letter", &Language::leave_feedback},
    {"yes", &Language::yes},
    {"like_our_game", &Language::like_game},
    {"no_internet_ios", &Language::no_internet},
    {"ok_ios", &Language::ok},
    {"rate_us_ios", &Language::rate_us},
};

// Codes are compared exactly, so "de" finds the German row while "DE" or "de-AT" falls through to
// English. The reference points into the constant table and stays valid for the whole run.
const Language& language_of(std::string_view code) {
    for (const Language& language : languages) {
        if (language.code == code) return language;
    }
    // This call ends only because the table has an "en" row; without that row it would call itself
    // without end.
    return language_of("en");
}

}  // namespace

// Sets up both lists and may be called again, since each is cleared before it is filled. To switch
// the language later, qel_change_loc() is enough, because the keys are the same in every language.
void TextTable::qel_loc_text(std::string_view language) {
    loc_key.clear();
    for (const auto& [key, text] : keys) loc_key.push_back(key);
    qel_change_loc(language);
}

void TextTable::qel_change_loc(std::string_view language) {
    loc_val.clear();
    // `text` is a pointer to a member, so each key picks its column from the chosen row. For "de",
    // the key "exit" gives "Bist du sicher, dass du aufhören willst?", and "exit_game" gives the
    // same, as both name one column. This must walk `keys` in the order that qel_loc_text() does,
    // or texts would end up under the wrong keys.
    for (const auto& [key, text] : keys) loc_val.push_back(language_of(language).*text);
}

std::string TextTable::qel_get_loc_text(std::string_view key) const {
    const auto found = std::find(loc_key.begin(), loc_key.end(), key);
    // An unknown key comes back as its own text, so a missing entry shows up as the key's name
    // rather than as a blank. For a known one, the distance from the start is the index of its
    // text: "exit" stands second in `keys`, so it reads loc_val[1].
    return std::string(found == loc_key.end() ? key : loc_val[found - loc_key.begin()]);
}

}  // namespace orbit
