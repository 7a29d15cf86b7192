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

    EXPECT_EQ(folder->read("own"), "the game's");
    for (const char* refused : {"link", "pipe", "../outside", "", "missing"}) {
        EXPECT_EQ(folder->read(refused), std::nullopt) << refused;
    }
    EXPECT_EQ(host::read_file(held / "pipe"), std::nullopt);

    // Another folder at its name changes nothing of what it reads, and it is not moved for it.
    fs::rename(held, place.path / "moved");
    fs::create_directory(held);
    ASSERT_TRUE(host::write_file(held / "own", "not the game's"));
    EXPECT_EQ(folder->read("own"), "the game's");
    EXPECT_FALSE(folder->move_to("pack"));
    EXPECT_FALSE(fs::exists(place.path / "pack"));
}

}  // namespace
}  // namespace orbit
