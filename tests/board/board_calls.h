// What a piece of code sends to the board, as the board's recorder saw it.
#pragma once
#include <functional>
#include <type_traits>
#include <vector>

#include "board/board.h"

inline std::vector<BoardCall> Record(const std::function<void()>& code) {
  std::vector<BoardCall> calls;
  BoardSetRecorder(&calls);
  code();
  BoardSetRecorder(nullptr);
  return calls;
}

inline std::vector<BoardCall> OfKind(const std::vector<BoardCall>& calls, BoardCall::Kind kind) {
  std::vector<BoardCall> picked;
  for (const BoardCall& c : calls)
    if (c.kind() == kind) picked.push_back(c);
  return picked;
}

// Calls see(argument) for each argument of a recorded call as kept, in the
// call's order.
template <class See> void EachArgument(const BoardCall& c, See see) {
  std::visit([&see](const auto& r) {
    std::apply([&see](const auto&... kept) { (see(kept), ...); }, r.Arguments());
  }, c.record);
}

// The whole-number arguments of a recorded call, in the call's order
// (vertices, texels, the lod bias and what is not kept are left out).
inline std::vector<int32_t> WholeArguments(const BoardCall& c) {
  std::vector<int32_t> out;
  EachArgument(c, [&out](const auto& kept) {
    if constexpr (std::is_integral_v<std::decay_t<decltype(kept)>>) out.push_back((int32_t)kept);
  });
  return out;
}

// The vertices of a recorded triangle or line, in the call's order.
inline std::vector<GrVertex> Vertices(const BoardCall& c) {
  std::vector<GrVertex> out;
  EachArgument(c, [&out](const auto& kept) {
    if constexpr (std::is_same_v<std::decay_t<decltype(kept)>, GrVertex>) out.push_back(kept);
  });
  return out;
}
