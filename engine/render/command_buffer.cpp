/*
 * Records rendering calls as RenderCommand values appended to a list; nothing is drawn here. Each
 * recording method first checks whether the buffer was released, then fills in only the fields its
 * command type uses and leaves the rest at their defaults. Commands replay in the order they were
 * recorded, so a target or matrix change affects the draws recorded after it.
 */
#include "engine/render/command_buffer.h"

#include "engine/core/log_tag.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"CommandBuffer"};

namespace Engine {

// A null pointer selects the camera's target. A texture destroyed later leaves cameraTarget false,
// so the executor can tell the two cases apart.
RenderTargetIdentifier::RenderTargetIdentifier(RenderTexture* t) : cameraTarget(t == nullptr), texture(t) {}

namespace {
bool Refuse(const CommandBuffer& b) {
  if (!b.IsReleased()) return false;
  kLog.Warning(b.Name() + ": recording into a released buffer");
  return true;
}
}  // namespace

void CommandBuffer::SetRenderTarget(RenderTargetIdentifier target) {
  if (Refuse(*this)) return;
  RenderCommand c;
  c.type = RenderCommandType::SetRenderTarget;
  c.target = std::move(target);
  m_commands.push_back(std::move(c));
}

void CommandBuffer::SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
  if (Refuse(*this)) return;
  RenderCommand c;
  c.type = RenderCommandType::SetViewProjection;
  c.view = view;
  c.projection = projection;
  m_commands.push_back(std::move(c));
}

void CommandBuffer::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMesh, int pass) {
  if (Refuse(*this)) return;
  RenderCommand c;
  c.type = RenderCommandType::DrawMesh;
  c.mesh = mesh;
  c.matrix = matrix;
  c.material = material;
  c.subMesh = subMesh;
  c.pass = pass;
  m_commands.push_back(std::move(c));
}

void CommandBuffer::DrawMeshClipped(Mesh* mesh, const Matrix4x4& matrix, Material* material, const Rect& clip) {
  // DrawMesh returns nothing, so an unchanged count is the sign that it refused. Without this
  // check, back() would be called on the empty list of a released buffer.
  const size_t before = m_commands.size();
  DrawMesh(mesh, matrix, material, 0, -1);
  if (m_commands.size() == before) return;  // refused
  m_commands.back().clipped = true;
  m_commands.back().clip = clip;
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color) {
  if (Refuse(*this)) return;
  RenderCommand c;
  c.type = RenderCommandType::ClearRenderTarget;
  c.clearDepth = clearDepth;
  c.clearColor = clearColor;
  c.color = color;
  m_commands.push_back(std::move(c));
}

void CommandBuffer::Blit(Texture* source, RenderTargetIdentifier destination, Material* material, int pass) {
  if (Refuse(*this)) return;
  RenderCommand c;
  c.type = RenderCommandType::Blit;
  c.source = source;
  c.target = std::move(destination);
  c.material = material;
  c.pass = pass;
  m_commands.push_back(std::move(c));
}

void CommandBuffer::Release() {
  m_commands.clear();
  // clear() alone keeps the capacity; this asks for the memory back, since no more commands will
  // be recorded.
  m_commands.shrink_to_fit();
  m_released = true;
}

}  // namespace Engine
