#pragma once
// Building blocks for scene builders: solid props made of a primitive mesh, a material of one
// colour and a matching collider, so a room can be laid out in a few lines.

#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/media/material.h"
#include "platform/media/sound.h"

namespace scenes {

// A material of one colour (alpha below 1 draws transparent).
std::shared_ptr<rw::Material> Paint(rw::Color color, std::string name = {});

// A static box: the transform's scale is its size, with a box collider of the same extent.
rw::SceneObject* StaticBlock(rw::World& w, std::string name, rw::Vector3 position, rw::Vector3 size,
                             std::shared_ptr<rw::Material> paint, rw::Transform* parent = nullptr);

// A dynamic box or ball that can be knocked over, picked up and thrown.
rw::SceneObject* LooseBox(rw::World& w, std::string name, rw::Vector3 position, rw::Vector3 size,
                          float massKg, std::shared_ptr<rw::Material> paint);
rw::SceneObject* LooseBall(rw::World& w, std::string name, rw::Vector3 position, float radius,
                           float massKg, std::shared_ptr<rw::Material> paint);

// A sound source on `on` that plays from where it is (fully 3D), only when told to.
rw::SoundSource* SpatialSound(rw::SceneObject* on, std::shared_ptr<rw::AudioClip> clip,
                              bool loop = false);

// A trigger box (no mesh) that reports what enters it.
rw::SceneObject* TriggerBox(rw::World& w, std::string name, rw::Vector3 position, rw::Vector3 size,
                            rw::Transform* parent = nullptr);

}  // namespace scenes
