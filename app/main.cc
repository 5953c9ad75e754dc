// hwsdup: duplicates one project of a workspace.
#include "app/run_sequence.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  hwsdup::rememberProgramArguments(argc, argv);
  hwsdup::runDialogue();
}
