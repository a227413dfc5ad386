// What runs when an exception escapes or std::terminate is called: the end, at once.
//
// libstdc++'s own handler names the exception's type on standard error, and takes its whole
// name demangler into the program for that (some 50 KB); a windows-subsystem program has no
// standard error to print to. Defined here, it is found before the library's, which the static
// link then leaves out.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  std::abort();
}

}  // namespace __gnu_cxx
