// Pictures the program saved, read back for the whole-program tests: a saved image as a
// Picture (batch/picture_checks.h's, judged by its statistics), how far two pictures differ,
// and a frame of the show run to a time at a fixed step and captured.
#pragma once

#include <string>
#include <vector>

#include "batch/picture_checks.h"
#include "tests/support/process_run.h"
#include "tests/support/test_support.h"

class ImageData;

// The picture of an image read in 8-bit RGB.
Picture pictureOf(const ImageData& image);
// The picture of a saved image file; false, and the picture left as it was, when the file does
// not read or is not 8-bit RGB.
bool readPicture(const std::string& path, Picture& picture);
// The mean absolute difference of two pictures' channels in levels of 0 … 255; 1e9 when their
// sizes differ or they are empty.
double meanDifference(const Picture& a, const Picture& b);

// A frame of the demo at time t, run from start at a fixed step, judged by the statistics of
// the program's self-check.
class Frame {
public:
    double step = 0.1;                 // the fixed step of the run
    std::vector<std::string> options;  // more options for the program

    // frames: how long to run; by default just past t. False when the run failed or saved no
    // picture.
    bool capture(double start, double t, int frames = 0, const std::vector<std::string>& environment = {});
    // Mean colour over a rectangle given in fractions of the picture.
    ColorStats mean(double x0 = 0, double y0 = 0, double x1 = 1, double y1 = 1) const;
    // Fraction of fire-bright pixels (bright yellow to white) in a rectangle given in fractions
    // of the picture.
    double hotFraction(double x0 = 0, double y0 = 0, double x1 = 1, double y1 = 1) const;
    int status() const { return run_.status; }  // the exit status of the run
    const std::string& errors() const { return run_.err; }
    const Picture& picture() const { return picture_; }

private:
    testsupport::ScratchDir dir_;
    testsupport::RunResult run_;
    Picture picture_;
};
