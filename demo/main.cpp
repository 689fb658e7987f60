// The program: the one application object, constructed before main runs, and its start
// (app/program_start.h) with the batch modes' checks before any window.
#include "batch/batch_app.h"
#include "demo/scene_demo_app.h"

SceneDemoApp theApp;

int main(int argc, char** argv) { return runBatchProgram(theApp, argc, argv); }
