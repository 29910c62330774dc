// The program's entry and its application object.
#include "SounderApp.h"

namespace {
CSounderApp theApp;
}

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
