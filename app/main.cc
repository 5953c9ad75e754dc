// hwsdup: duplicates one project of a workspace.
#include "app/run_state.h"
#include "app/run_sequence.h"

int main() {
  hwsdup::resetRunState();
  hwsdup::runDialogue();
}
