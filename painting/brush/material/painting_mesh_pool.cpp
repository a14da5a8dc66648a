/*
 * Prepares one quad per stamped point and recycles quads by frame number. GetMesh takes a quad
 * from the front of the free queue, or makes one when the queue is empty, then rewrites its size,
 * colour and UVs and files it under the current frame. RelaseMeshes later moves whole frame lists
 * to the back of the queue. The queue and the frame lists hold plain pointers into m_meshes, and a
 * quad must sit in only one of them at a time, or two points would share it.
 */
#include "painting/brush/material/painting_mesh_pool.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/mesh.h"
#include "painting/brush/painting_brush.h"
#include "painting/brush/painting_brush_context.h"
#include "painting/brush/utils/quad_geometry.h"

namespace FernHall::Utils {

using Games::Painting::Tools::PaintingBrushContext;
using Games::Painting::Tools::PaintingPoint;
namespace Quad = Games::Painting::Utils;

Engine::Mesh* PaintingMeshPool::NewQuad(float width, float height) {
  m_meshes.push_back(Quad::CreateQuadMesh(width, height));
  return m_meshes.back().get();
}

void PaintingMeshPool::FillInitialPool() {
  for (int i = 0; i < m_initPoolSize; ++i) m_meshPool.push_back(NewQuad(1, 1));
}

Engine::Mesh* PaintingMeshPool::GetMesh(PaintingBrushContext& context, const PaintingPoint& point,
                                        Engine::Vector2 firstPointUv) {
  Engine::Vector2 minSize;
  if (auto* brush = context.Brush()) minSize = brush->MinSize;
  // The minimum applies per axis after scaling: with MinSize 1 x 1, a Size of 100 x 2 at Scale 0.1
  // gives 10 x 1, not 10 x 0.2.
  const float width = std::max(minSize.x, point.Size.x * point.Scale);
  const float height = std::max(minSize.y, point.Size.y * point.Scale);

  Engine::Mesh* mesh;
  if (m_meshPool.empty()) {
    mesh = NewQuad(width, height);
  } else {
    mesh = m_meshPool.front();
    m_meshPool.pop_front();
    Quad::SetQuadSize(*mesh, width, height);
  }
  // Colour and UVs are set on both paths, because a reused quad still carries those of its
  // previous point.
  Quad::SetQuadColor(*mesh, point.PointColor.Color());
  auto* canvas = context.Canvas();
  Quad::SetQuadCanvasUV(*mesh, {{width, height},
                               point.Position + point.Offset,
                               point.Rotation,
                               {float(canvas->renderWidth()), float(canvas->renderHeight())},
                               canvas->position()});
  Quad::SetQuadConstantUV3(*mesh, firstPointUv);

  auto& list = m_fetchedMeshesByFrameId[Engine::Time::FrameCount()];
  if (list.capacity() == 0) list.reserve(150);
  list.push_back(mesh);
  return mesh;
}

void PaintingMeshPool::RelaseMeshes() {
  const int frame = Engine::Time::FrameCount();
  _keysToRemove.clear();
  // Keys are collected first because erasing inside this loop would invalidate its iterator. With
  // a lifetime of 1, frame 12 releases key 11 and keeps key 12.
  for (auto& [k, meshes] : m_fetchedMeshesByFrameId)
    if (frame - k >= m_meshFrameLifeTime) _keysToRemove.push_back(k);
  for (int k : _keysToRemove) {
    auto it = m_fetchedMeshesByFrameId.find(k);
    m_meshPool.insert(m_meshPool.end(), it->second.begin(), it->second.end());
    m_fetchedMeshesByFrameId.erase(it);
  }
}

}  // namespace FernHall::Utils
