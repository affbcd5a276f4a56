// Where screenshots go: the user's pictures folder as the XDG user directories name it.
#pragma once

#include <string>

// The pictures folder given the home folder and the text of user-dirs.dirs ("" when it is
// missing): its XDG_PICTURES_DIR line with $HOME expanded, else HOME/Pictures.
std::string PicturesDirFrom(const std::string& home, const std::string& userDirsText);

// The same for this user, reading $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default).
std::string PicturesDir();
