#include <sys/stat.h>

#include "support/play.h"

namespace orbit {
namespace {

namespace fs = std::filesystem;

TEST(Folder, ReadsOnlyItsOwnFilesAndNeverWaitsForAPipe) {
    const TempFolder place;
    const host::Path held = place.path / "held";
    std::optional<host::Folder> folder = host::Folder::make(held);
    ASSERT_TRUE(folder);
    ASSERT_TRUE(folder->write("own", "the game's"));
    ASSERT_TRUE(host::write_file(place.path / "outside", "not the game's"));
    fs::create_symlink(place.path / "outside", held / "link");
    ASSERT_EQ(mkfifo((held / "pipe").c_str(), 0644), 0);

    EXPECT_EQ(folder->read("own", 64), "the game's");
    for (const char* refused : {"link", "pipe", "../outside", "", "missing"}) {
        EXPECT_EQ(folder->read(refused, 64), std::nullopt) << refused;
    }
    EXPECT_EQ(host::read_file(held / "pipe", 64), std::nullopt);

    // Another folder at its name changes nothing of what it reads, and it is not moved for it.
    fs::rename(held, place.path / "moved");
    fs::create_directory(held);
    ASSERT_TRUE(host::write_file(held / "own", "not the game's"));
    EXPECT_EQ(folder->read("own", 64), "the game's");
    EXPECT_FALSE(folder->move_to("pack"));
    EXPECT_FALSE(fs::exists(place.path / "pack"));
}

TEST(ReplaceFile, MovesAFolderAtItsNameAsideWithAllItHoldsOnlyWhenAsked) {
    const TempFolder place;
    const host::Path map = place.path / "setting.json";
    fs::create_directories(map / "inner");
    ASSERT_TRUE(host::write_file(map / "inner/kept", "not the game's"));

    EXPECT_FALSE(host::replace_file(map, "saved"));
    EXPECT_TRUE(fs::is_directory(map));

    // What stands at the free names beside it, even an empty folder, is never replaced.
    ASSERT_TRUE(host::write_file(place.path / "setting.json.aside", "a file"));
    fs::create_directory(place.path / "setting.json.aside-2");
    ASSERT_TRUE(host::replace_file(map, "saved", host::FolderInPlace::moves_aside));
    EXPECT_EQ(read_back(map), "saved");
    EXPECT_EQ(read_back(place.path / "setting.json.aside-3/inner/kept"), "not the game's");
    EXPECT_EQ(read_back(place.path / "setting.json.aside"), "a file");
    EXPECT_TRUE(fs::is_empty(place.path / "setting.json.aside-2"));

    // A file at its name is replaced as ever, and nothing more is moved.
    ASSERT_TRUE(host::replace_file(map, "saved again", host::FolderInPlace::moves_aside));
    EXPECT_EQ(read_back(map), "saved again");
    EXPECT_EQ(std::distance(fs::directory_iterator(place.path), fs::directory_iterator()), 4);
}

TEST(ReplaceFile, ClearsOnlyTheTemporariesThatItsOwnCutShortWritesLeft) {
    const TempFolder place, outside;
    const host::Path map = place.path / "setting.json";
    const auto temporary = [&](const std::string& digits) {
        return place.path / ("setting.json.new-" + digits);
    };
    // A folder where the temporary usually goes, so that each write takes a name of its own.
    fs::create_directories(place.path / "setting.json.new/kept");
    const host::Path left[] = {temporary("0123456789abcdef"), temporary("fedcba9876543210")};
    for (const host::Path& path : left) ASSERT_TRUE(host::write_file(path, "cut short"));
    // Names that the game does not give, another file's temporary, then a folder, a link and a
    // second name of a file outside, at names that the game gives.
    const host::Path kept[] = {
        temporary("0123456789ABCDEF"),  temporary("0123456789abcde"),
        temporary("0123456789abcdef0"), place.path / "metrica.json.new-0123456789abcdef",
        temporary("00000000000000aa"),  temporary("00000000000000bb"),
        temporary("00000000000000cc"),
    };
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(host::write_file(kept[i], "not the game's"));
    fs::create_directory(kept[4]);
    ASSERT_TRUE(host::write_file(outside.path / "file", "not the game's"));
    fs::create_symlink(outside.path / "file", kept[5]);
    fs::create_hard_link(outside.path / "file", kept[6]);

    for (const char* bytes : {"saved", "saved again"}) {
        ASSERT_TRUE(host::replace_file(map, bytes));
        EXPECT_EQ(read_back(map), bytes);
    }
    for (const host::Path& path : left) EXPECT_FALSE(fs::exists(path)) << path;
    for (const host::Path& path : kept) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
    }
    EXPECT_TRUE(fs::exists(place.path / "setting.json.new/kept"));
    EXPECT_EQ(read_back(outside.path / "file"), "not the game's");
    // Beside the map, the folder and the planted names, nothing of the writes is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(place.path), fs::directory_iterator()), 9);
}

}  // namespace
}  // namespace orbit
