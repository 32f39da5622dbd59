#include "core/link/PortFinder.h"

#include <algorithm>

namespace qx70 {

namespace {

bool Has(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

PortFinder::PortFinder(std::vector<std::string> portsNow) : known_(std::move(portsNow)) {}

PortFinder::Phase PortFinder::Update(const std::vector<std::string>& ports) {
  if (phase_ == Phase::Found) return phase_;
  for (const std::string& port : ports) {
    if (!Has(known_, port)) {
      found_ = port;
      phase_ = Phase::Found;
      return phase_;
    }
  }
  // A port went away: the cable is out. The list without it is the one the
  // cable's port will appear in, under whatever name the system gives it.
  if (ports.size() < known_.size() ||
      std::any_of(known_.begin(), known_.end(), [&](const std::string& port) { return !Has(ports, port); })) {
    phase_ = Phase::WaitingForPlugIn;
  }
  known_ = ports;
  return phase_;
}

}  // namespace qx70
