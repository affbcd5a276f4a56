/*
 * Hands PicturesDirFrom a fixed home folder and the text of a user-dirs file, and compares the
 * folder it picks, one table row per rule. The texts are given directly, so no row touches the
 * disk.
 */
#include "platform/sdl/pictures_dir.h"

#include <gtest/gtest.h>

TEST(PicturesDir, ReadsTheUserDirsFile) {
    struct Case {
        // Printed when the row fails. A row whose text yields no usable folder expects
        // /home/ann/Pictures, the same answer as for an empty text.
        const char* what;
        const char* text;
        const char* folder;
    };
    const Case cases[] = {
        {"no file", "", "/home/ann/Pictures"},
        {"the usual line", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
        {"a translated folder",
         "# written by xdg-user-dirs-update\n"
         "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"an absolute path", "XDG_PICTURES_DIR=\"/data/shots/\"\n", "/data/shots"},
        {"the last line wins", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n",
         "/home/ann/B"},
        {"home itself means none", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ann/Pictures"},
        {"a relative path is invalid", "XDG_PICTURES_DIR=\"Pictures\"\n", "/home/ann/Pictures"},
        {"commented out", "#XDG_PICTURES_DIR=\"$HOME/Elsewhere\"\n", "/home/ann/Pictures"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PicturesDirFrom("/home/ann", c.text), c.folder) << c.what;
    }
}
