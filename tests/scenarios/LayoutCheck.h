#pragma once
// One parking layout template, built in a scratch world: it must build without a problem and
// hold a bus spawn point and the two spots of its bay. Every city's layout tests use it.
#include <string>

namespace bd {

void expectLayoutBuilds(const std::string& name);

}  // namespace bd
