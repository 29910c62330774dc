// Entry of the main program: the application object of the shell library runs it.
#include "BrelmontApp.h"

int main(int argc, char** argv) {
    // Naming the application object links it in from the library.
    if (AfxGetApp() != &theApp) return 1;
    return AfxWinMain(argc, argv);
}
