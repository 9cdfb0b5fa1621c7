// What a piece of code sends to the board, as the board's recorder saw it.
#pragma once
#include <functional>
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
    if (c.kind == kind) picked.push_back(c);
  return picked;
}
