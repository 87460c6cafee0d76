#pragma once
// Scene-data names of the traffic's components.
namespace bd {
void registerTrafficTypes();
}
