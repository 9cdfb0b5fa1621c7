// The tools that expand the list of the board's calls (board/calls.def).
// An entry of the list is
//   BOARD_CALL(Name, Result, Function, (type, name), (type, name), ...)
// and BOARD_EACH / BOARD_COMMAS apply a macro m(type, name) to each of its
// parameters, one after the other or separated by commas.
#pragma once

#define BOARD_PARENS ()
#define BOARD_EXPAND(...) BOARD_EXPAND2(BOARD_EXPAND2(BOARD_EXPAND2(BOARD_EXPAND2(__VA_ARGS__))))
#define BOARD_EXPAND2(...) BOARD_EXPAND1(BOARD_EXPAND1(BOARD_EXPAND1(BOARD_EXPAND1(__VA_ARGS__))))
#define BOARD_EXPAND1(...) __VA_ARGS__
#define BOARD_APPLY(m, pair) m pair

#define BOARD_EACH(m, ...) __VA_OPT__(BOARD_EXPAND(BOARD_EACH_STEP(m, __VA_ARGS__)))
#define BOARD_EACH_STEP(m, pair, ...) \
  BOARD_APPLY(m, pair) __VA_OPT__(BOARD_EACH_AGAIN BOARD_PARENS(m, __VA_ARGS__))
#define BOARD_EACH_AGAIN() BOARD_EACH_STEP

#define BOARD_COMMAS(m, ...) __VA_OPT__(BOARD_EXPAND(BOARD_COMMAS_STEP(m, __VA_ARGS__)))
#define BOARD_COMMAS_STEP(m, pair, ...) \
  BOARD_APPLY(m, pair) __VA_OPT__(, BOARD_COMMAS_AGAIN BOARD_PARENS(m, __VA_ARGS__))
#define BOARD_COMMAS_AGAIN() BOARD_COMMAS_STEP

// What a parameter becomes: in a declaration, a field of the call's record,
// and an argument passed on.
#define BOARD_PARAMETER(type, name) type name
#define BOARD_FIELD(type, name) BoardKept<type> name;
#define BOARD_NAME(type, name) name
#define BOARD_KEEP(type, name) BoardKeep(name)
