#pragma once
// The game's physics layers and the one table that says which of them meet.
//
// A collider's layer is its object's layer; its collision group is 1 << layer. Queries (ray
// casts, sphere overlaps) take their own layer mask and ignore the table; the table decides
// which colliders block a character mover and which pairs may report trigger enter/leave.

#include <array>
#include <cstdint>

namespace platform {

using LayerMask = std::uint32_t;

namespace layers {
inline constexpr int Default = 0;         ///< level geometry: floors, walls, props
inline constexpr int Player = 8;          ///< the player's character
inline constexpr int FreeHider = 9;       ///< an AI hider that is free
inline constexpr int Seeker = 10;         ///< a seeker
inline constexpr int SightObstacle = 11;  ///< geometry that blocks a seeker's sight
inline constexpr int CaughtHider = 12;    ///< a hider in a cage
inline constexpr int Trigger = 13;        ///< trigger volumes: puddles, pickups
}  // namespace layers

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask layerBit(int layer) { return LayerMask{1} << layer; }

namespace detail {
struct LayerPair {
    int a, b;
};
// Pairs of layers that meet, each listed once. Layers not named here meet nothing but layer 0
// (so an unused layer still stands on the floor); see collisionMask.
inline constexpr LayerPair kMeetingLayers[] = {
    // Level geometry blocks every character and meets other geometry.
    {layers::Default, layers::Default},
    {layers::Default, layers::SightObstacle},
    {layers::SightObstacle, layers::SightObstacle},
    {layers::Default, layers::Player},
    {layers::Default, layers::FreeHider},
    {layers::Default, layers::Seeker},
    {layers::Default, layers::CaughtHider},
    {layers::SightObstacle, layers::Player},
    {layers::SightObstacle, layers::FreeHider},
    {layers::SightObstacle, layers::Seeker},
    {layers::SightObstacle, layers::CaughtHider},
    // Characters meet each other, caught ones included: touching a cage frees the hider in it.
    {layers::Player, layers::FreeHider},
    {layers::Player, layers::Seeker},
    {layers::Player, layers::CaughtHider},
    {layers::FreeHider, layers::FreeHider},
    {layers::FreeHider, layers::Seeker},
    {layers::FreeHider, layers::CaughtHider},
    {layers::Seeker, layers::Seeker},
    {layers::Seeker, layers::CaughtHider},
    {layers::CaughtHider, layers::CaughtHider},
    // Puddles and pickups react to characters only, never to walls or to each other.
    {layers::Trigger, layers::Player},
    {layers::Trigger, layers::FreeHider},
    {layers::Trigger, layers::Seeker},
    {layers::Trigger, layers::CaughtHider},
};

constexpr std::array<LayerMask, 32> buildCollisionMatrix() {
    std::array<LayerMask, 32> rows{};
    constexpr int named[] = {layers::Default,       layers::Player,      layers::FreeHider, layers::Seeker,
                             layers::SightObstacle, layers::CaughtHider, layers::Trigger};
    for (int layer = 0; layer < 32; ++layer) {
        bool isNamed = false;
        for (int n : named)
            isNamed = isNamed || n == layer;
        if (!isNamed) {
            rows[layer] |= layerBit(layers::Default);
            rows[layers::Default] |= layerBit(layer);
        }
    }
    for (const LayerPair& p : kMeetingLayers) {
        rows[p.a] |= layerBit(p.b);
        rows[p.b] |= layerBit(p.a);
    }
    return rows;
}
inline constexpr std::array<LayerMask, 32> kCollisionMatrix = buildCollisionMatrix();
}  // namespace detail

/// The layers that a collider on `layer` meets (blocks, or reports trigger contacts with).
constexpr LayerMask collisionMask(int layer) { return layer >= 0 && layer < 32 ? detail::kCollisionMatrix[layer] : 0; }
/// Whether colliders on these two layers meet. The table is symmetric.
constexpr bool layersMeet(int a, int b) { return (collisionMask(a) & layerBit(b)) != 0; }

}  // namespace platform
