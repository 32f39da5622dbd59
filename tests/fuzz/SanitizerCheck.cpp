// Overflows a signed int. Under the undefined-behaviour sanitizer this must
// end the program with the report, not carry on: a run that finished here
// would let every later report pass unnoticed.
#include <climits>
#include <cstdio>

int main(int argc, char**) {
  volatile int largest = INT_MAX;
  const int overflowed = largest + argc;  // argc is at least 1
  std::printf("carried on after the overflow: %d\n", overflowed);
  return 0;
}
