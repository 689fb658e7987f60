/*
 * Turns a run of the demo into numbers a test can compare. Frame::capture runs the program, which
 * saves a screenshot in the frame's scratch folder, and readPicture loads it through ImageData
 * into picture_. The statistics methods read picture_, so they need a successful capture first.
 */
#include "tests/e2e/show_picture.h"

#include <cstdio>
#include <cstdlib>

#include "image/image_data.h"

Picture pictureOf(const ImageData& image)
{
    Picture picture;
    picture.width = image.width;
    picture.height = image.height;
    // Copies three bytes a pixel, so the image must already be 8-bit RGB; the cast makes the
    // product size_t rather than int.
    picture.rgb.assign(image.pixels, image.pixels + static_cast<size_t>(image.width) * image.height * 3);
    return picture;
}

bool readPicture(const std::string& path, Picture& picture)
{
    ImageData image;
    if (!image.readImageFile(path.c_str(), true, 0) || image.format != PIXEL_RGB8)
        return false;
    picture = pictureOf(image);
    return true;
}

double meanDifference(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height || a.rgb.empty())
        return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

bool Frame::capture(double start, double t, int frames, const std::vector<std::string>& environment)
{
    const std::string file = dir_.file("frame.png");
    // With start 10, t 10.5 and step 0.1 this gives 5 + 3 = 8 frames.
    if (frames == 0)
        frames = static_cast<int>((t - start) / step) + 3;
    char stepText[32];
    // Nine significant digits keep a step of 1/60 as 0.0166666667, where std::to_string would
    // round it to 0.016667.
    std::snprintf(stepText, sizeof stepText, "%.9g", step);
    std::vector<std::string> args = {"--offscreen",         "--size",          "200x150", "--no-sound",
                                     "--fixed-step",        stepText,          "--start", std::to_string(start),
                                     "--screenshot-at",     std::to_string(t), file,      "--frames",
                                     std::to_string(frames)};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<std::string> env = environment;
    env.push_back("XDG_CONFIG_HOME=" + dir_.path());
    run_ = testsupport::runProgram(FOGDEMO_PROGRAM, args, env);
    return run_.status == 0 && readPicture(file, picture_);
}

ColorStats Frame::mean(double x0, double y0, double x1, double y1) const
{
    return regionStats(picture_, x0, y0, x1, y1);
}

double Frame::hotFraction(double x0, double y0, double x1, double y1) const
{
    // The upper edges are exclusive: at width 200, 0.25 to 0.5 covers columns 50 to 99.
    const int ax = static_cast<int>(x0 * picture_.width), bx = static_cast<int>(x1 * picture_.width);
    const int ay = static_cast<int>(y0 * picture_.height), by = static_cast<int>(y1 * picture_.height);
    Picture part;
    part.width = bx - ax;
    part.height = by - ay;
    // fireFraction takes a whole picture, so the rectangle is copied out row by row.
    for (int y = ay; y < by; ++y)
        part.rgb.insert(part.rgb.end(), picture_.pixel(ax, y), picture_.pixel(ax, y) + 3 * part.width);
    return fireFraction(part);
}
