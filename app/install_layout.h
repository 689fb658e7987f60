// Where the program's files are. The build's staged tree keeps the data beside the program
// (bin/fogdemo with the level, path and music, Textures/ beside bin/); an installed tree
// (cmake --install, the Debian package) keeps them under the prefix the program lives in:
// prefix/bin/fogdemo, prefix/share/fogdemo/data/ with prefix/share/fogdemo/Textures/ beside
// it, the README in prefix/share/doc/fogdemo/. The install rules name the same folders.
#pragma once

#include <string>

// The folder the program reads its data from (it becomes the working directory, so that
// "../Textures" is found beside it): the program's own folder in the staged tree or when
// no installed data folder exists, else prefix/share/fogdemo/data.
std::string dataFolderFor(const std::string& programFolder);

// The README of the program in programFolder: the installed one, else the one of the
// sources it was built from; empty when neither exists.
std::string readmePathFor(const std::string& programFolder);
