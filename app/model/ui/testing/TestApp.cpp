// The application object of a test program that links the layers below the shell.
#include "BrelmontAppBase.h"

namespace {
CBrelmontAppBase s_testApp;
}

CBrelmontAppBase& theApp = s_testApp;
