#pragma once
// The game's sounds, synthesised at start-up so no sound files are needed. Each is short and
// recognisable: "engine" and "road" (loops), "click", "coin", "hint", "horn", "crash", "knock",
// "door", "police_radio", "siren", "reverse_beep", "gear_shift", "boost", "suspension", "brake",
// "anti_slip", "murmur", "angry_crowd", "indicator_tick", "level_failed", "air_brake"; the
// engine's other layers "engine_rev" and "engine_coast"; the loops "tyre_squeal", "rain_roof",
// "city_traffic" and "birds"; and for the traffic "siren_police", "siren_ambulance",
// "siren_fire", "car_horn" and "truck_horn".
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace bd {

class ClipLibrary {
public:
    static constexpr int kRate = 22050;

    ClipLibrary();
    static ClipLibrary& shared();

    // Null when there is no such clip.
    std::shared_ptr<AudioClip> find(std::string_view name) const;
    // As find, and logs an unknown name.
    std::shared_ptr<AudioClip> get(std::string_view name) const;
    std::vector<std::string> names() const;
    // Adds or replaces a clip (a game may bring its own).
    void add(std::shared_ptr<AudioClip> clip);

private:
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace bd
