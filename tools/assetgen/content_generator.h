// The whole generation: every file of the demo's content, written into the program
// folder (level, sky, path, music) and the texture folder, with the self-checks that
// must pass before anything counts as done. Progress goes to standard error.
#pragma once

#include <string>

struct ContentOptions {
    std::string binDir;       // ZivoVeve.t3d, Sky.t3d, Path.pth, Music.ogg
    std::string texturesDir;  // the .dds files, Particle.png, CubeMaps/Sky/
    std::string iconsDir;     // the desktop icon theme's folder (<n>x<n>/apps/fogdemo.png); empty: none
    std::string only;         // empty: all; else one of level, sky, path, textures, font, music, icon
};

// False when anything could not be written or a self-check failed; then every output file
// of the run is removed again.
bool generateContent(const ContentOptions& options);

// Creates a folder and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& path);
