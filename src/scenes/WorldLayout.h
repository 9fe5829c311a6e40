#pragma once
// Where things stand in the two game scenes' worlds, in world units (y up, the ground at
// y = 0). The scene builders take every place from here (level zones, shop zones, parking
// spots, stations), and so do the tests and the player's tools that need them.

#include <glm/glm.hpp>

#include <array>

namespace scenes::layout {

// ---- "OpenWorld" ----
inline constexpr glm::vec3 kOpenWorldPlayerStart{0.0f, 0.0f, 0.0f};
// The main road runs along x through z = 30.
inline constexpr glm::vec3 kOpenWorldRoadCenter{0.0f, -0.1f, 30.0f};
inline constexpr glm::vec3 kOpenWorldRoadSize{800.0f, 0.2f, 12.0f};
// The six shop cars ("Cars" children 0 to 5), parked on the road, facing +z.
inline constexpr std::array<glm::vec3, 6> kOpenWorldCars{{
    {-25.0f, 0.0f, 30.0f}, {-15.0f, 0.0f, 30.0f}, {-5.0f, 0.0f, 30.0f},
    {5.0f, 0.0f, 30.0f}, {15.0f, 0.0f, 30.0f}, {25.0f, 0.0f, 30.0f},
}};
// Where a car left behind is parked: 14 spots beside the road.
inline constexpr int kParkingSpotCount = 14;
inline constexpr glm::vec3 ParkingSpot(int i) { return {-65.0f + 10.0f * static_cast<float>(i), 0.0f, 45.0f}; }
// Room for the ten level zones (level i at LevelZone(i)), north of the road.
inline constexpr int kLevelCount = 10;
inline constexpr glm::vec3 LevelZone(int i) { return {-180.0f + 40.0f * static_cast<float>(i), 0.0f, 90.0f}; }
inline constexpr glm::vec3 kLevelZoneSize{16.0f, 4.0f, 10.0f};
// Level i's stunt course, further north: the car starts at LevelStart(i) facing +z; the
// finish lies 40 ahead, a lose strip on the left, a water pit on the right, a danger point
// beside the finish.
inline constexpr glm::vec3 LevelStart(int i) { return {-180.0f + 40.0f * static_cast<float>(i), 0.0f, 200.0f}; }
inline constexpr glm::vec3 kLevelFinishOffset{0.0f, 0.0f, 40.0f};
inline constexpr glm::vec3 kLevelFinishSize{12.0f, 4.0f, 4.0f};
inline constexpr glm::vec3 kLevelLoseOffset{-14.0f, 0.0f, 20.0f};
inline constexpr glm::vec3 kLevelLoseSize{6.0f, 4.0f, 40.0f};
inline constexpr glm::vec3 kLevelWaterOffset{14.0f, 0.0f, 20.0f};
inline constexpr glm::vec3 kLevelWaterSize{6.0f, 4.0f, 40.0f};
inline constexpr glm::vec3 kLevelDangerOffset{10.0f, 0.0f, 52.0f};
inline constexpr glm::vec3 kLevelDangerSize{4.0f, 4.0f, 4.0f};
// The car shop's zone of car i stands just north of the car, past its enter zone.
inline constexpr glm::vec3 kShopZoneOffset{0.0f, 0.0f, 8.0f};
inline constexpr glm::vec3 kShopZoneSize{4.0f, 4.0f, 3.0f};
inline constexpr glm::vec3 kOpenWorldWater{0.0f, 0.0f, -120.0f};
inline constexpr glm::vec3 kOpenWorldWaterSize{60.0f, 4.0f, 60.0f};

// ---- "DesertDrive" ----
// The long-drive road runs from the start along +z for 3 km.
inline constexpr glm::vec3 kDesertCarStart{0.0f, 0.0f, 10.0f};
inline constexpr glm::vec3 kDesertPlayerStart{4.0f, 0.0f, 10.0f};
inline constexpr glm::vec3 kDesertRoadCenter{0.0f, -0.1f, 1490.0f};
inline constexpr glm::vec3 kDesertRoadSize{12.0f, 0.2f, 3000.0f};
inline constexpr std::array<glm::vec3, 3> kFuelStations{{
    {10.0f, 0.0f, 300.0f}, {10.0f, 0.0f, 900.0f}, {-10.0f, 0.0f, 1500.0f},
}};
inline constexpr glm::vec3 kFuelStationSize{10.0f, 4.0f, 14.0f};
// Beside the road, where a person on foot picks them up.
inline constexpr std::array<glm::vec3, 3> kPetrolCans{{
    {8.0f, 0.25f, 150.0f}, {-8.0f, 0.25f, 450.0f}, {8.0f, 0.25f, 750.0f},
}};
// Barriers across the road to crash into, far up the road.
inline constexpr std::array<glm::vec3, 2> kDesertObstacles{{{0.0f, 0.0f, 1200.0f}, {0.0f, 0.0f, 1260.0f}}};
inline constexpr glm::vec3 kDesertObstacleSize{12.0f, 1.5f, 1.0f};
inline constexpr glm::vec3 kDesertWater{40.0f, 0.0f, 600.0f};
inline constexpr glm::vec3 kDesertWaterSize{30.0f, 4.0f, 60.0f};

}  // namespace scenes::layout
