#include "support/childprobe.h"

#include <map>

namespace qmtest {

namespace {
// The probes by name, filled before main runs by each probe's registration.
std::map<std::string, int (*)()>& probes() {
    static std::map<std::string, int (*)()> table;
    return table;
}
} // namespace

bool registerChildProbe(const std::string& name, int (*probe)()) {
    return probes().emplace(name, probe).second;
}

int runChildProbe(const std::string& name) {
    const auto found = probes().find(name);
    return found == probes().end() ? 2 : found->second();
}

} // namespace qmtest
