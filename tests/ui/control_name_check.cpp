// Compiled, never run: CONTROL_NAME names a control, used where the compiler
// need not evaluate it. A name the layout lacks must stop the build, since a
// lookup failing in the running window would end the program.
#include "window_layout.h"

int main() { return devyatik::Control(CONTROL_NAME).Width > 0 ? 0 : 1; }
