#pragma once
// "Find my cable": the user unplugs the cable and plugs it in again while
// the program watches the list of serial ports; the port that appears is the
// cable. Fed each fresh list of port names (the desktop polls the system).
// A port that appears without one going first is found as well: the cable
// was not plugged in when the search began.

#include <string>
#include <vector>

namespace qx70 {

class PortFinder {
 public:
  enum class Phase { WaitingForUnplug, WaitingForPlugIn, Found };

  explicit PortFinder(std::vector<std::string> portsNow);

  // The ports as they are now; returns the phase this leaves the search in.
  Phase Update(const std::vector<std::string>& ports);
  Phase CurrentPhase() const { return phase_; }
  // The port that appeared, once Found.
  const std::string& FoundPort() const { return found_; }

 private:
  std::vector<std::string> known_;
  Phase phase_ = Phase::WaitingForUnplug;
  std::string found_;
};

}  // namespace qx70
