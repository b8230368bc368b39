// Ludovant's own key and mouse-button codes, and the names games write them with. A key's code is its place in
// the one table below, the same in every build; each platform backend maps its native codes to these.
#pragma once

#include <string_view>
#include <vector>

// Every key a game can name, in the order names are tried: KEY(identifier, "game name").
#define LUDOVANT_KEYS(KEY)                                                                                             \
    KEY(A, "a")                                                                                                        \
    KEY(B, "b")                                                                                                        \
    KEY(C, "c")                                                                                                        \
    KEY(D, "d")                                                                                                        \
    KEY(E, "e")                                                                                                        \
    KEY(F, "f")                                                                                                        \
    KEY(G, "g")                                                                                                        \
    KEY(H, "h")                                                                                                        \
    KEY(I, "i")                                                                                                        \
    KEY(J, "j")                                                                                                        \
    KEY(K, "k")                                                                                                        \
    KEY(L, "l")                                                                                                        \
    KEY(M, "m")                                                                                                        \
    KEY(N, "n")                                                                                                        \
    KEY(O, "o")                                                                                                        \
    KEY(P, "p")                                                                                                        \
    KEY(Q, "q")                                                                                                        \
    KEY(R, "r")                                                                                                        \
    KEY(S, "s")                                                                                                        \
    KEY(T, "t")                                                                                                        \
    KEY(U, "u")                                                                                                        \
    KEY(V, "v")                                                                                                        \
    KEY(W, "w")                                                                                                        \
    KEY(X, "x")                                                                                                        \
    KEY(Y, "y")                                                                                                        \
    KEY(Z, "z")                                                                                                        \
    KEY(Num9, "Num9")                                                                                                  \
    KEY(Num8, "Num8")                                                                                                  \
    KEY(Num7, "Num7")                                                                                                  \
    KEY(Num6, "Num6")                                                                                                  \
    KEY(Num5, "Num5")                                                                                                  \
    KEY(Num4, "Num4")                                                                                                  \
    KEY(Num3, "Num3")                                                                                                  \
    KEY(Num2, "Num2")                                                                                                  \
    KEY(Num1, "Num1")                                                                                                  \
    KEY(Num0, "Num0")                                                                                                  \
    KEY(Escape, "Escape")                                                                                              \
    KEY(RControl, "RControl")                                                                                          \
    KEY(RShift, "RShift")                                                                                              \
    KEY(RAlt, "RAlt")                                                                                                  \
    KEY(LControl, "LControl")                                                                                          \
    KEY(LShift, "LShift")                                                                                              \
    KEY(LAlt, "LAlt")                                                                                                  \
    KEY(Space, "Space")                                                                                                \
    KEY(Return, "Return")                                                                                              \
    KEY(Back, "Back")                                                                                                  \
    KEY(Tab, "Tab")                                                                                                    \
    KEY(PageUp, "PageUp")                                                                                              \
    KEY(PageDown, "PageDown")                                                                                          \
    KEY(End, "End")                                                                                                    \
    KEY(Home, "Home")                                                                                                  \
    KEY(Insert, "Insert")                                                                                              \
    KEY(Delete, "Delete")                                                                                              \
    KEY(Add, "Add")                                                                                                    \
    KEY(Subtract, "Subtract")                                                                                          \
    KEY(Multiply, "Multiply")                                                                                          \
    KEY(Divide, "Divide")                                                                                              \
    KEY(Left, "Left")                                                                                                  \
    KEY(Right, "Right")                                                                                                \
    KEY(Up, "Up")                                                                                                      \
    KEY(Down, "Down")                                                                                                  \
    KEY(Numpad0, "Numpad0")                                                                                            \
    KEY(Numpad1, "Numpad1")                                                                                            \
    KEY(Numpad2, "Numpad2")                                                                                            \
    KEY(Numpad3, "Numpad3")                                                                                            \
    KEY(Numpad4, "Numpad4")                                                                                            \
    KEY(Numpad5, "Numpad5")                                                                                            \
    KEY(Numpad6, "Numpad6")                                                                                            \
    KEY(Numpad7, "Numpad7")                                                                                            \
    KEY(Numpad8, "Numpad8")                                                                                            \
    KEY(Numpad9, "Numpad9")                                                                                            \
    KEY(F1, "F1")                                                                                                      \
    KEY(F2, "F2")                                                                                                      \
    KEY(F3, "F3")                                                                                                      \
    KEY(F4, "F4")                                                                                                      \
    KEY(F5, "F5")                                                                                                      \
    KEY(F6, "F6")                                                                                                      \
    KEY(F7, "F7")                                                                                                      \
    KEY(F8, "F8")                                                                                                      \
    KEY(F9, "F9")                                                                                                      \
    KEY(F10, "F10")                                                                                                    \
    KEY(F11, "F11")                                                                                                    \
    KEY(F12, "F12")                                                                                                    \
    KEY(F13, "F13")                                                                                                    \
    KEY(F14, "F14")                                                                                                    \
    KEY(F15, "F15")                                                                                                    \
    KEY(Pause, "Pause")

// Codes are numbered from 0 in table order: A is 0, Z is 25, Num9 is 26, Num0 is 35, Left is 57
// and Pause is 86. Inserting or moving a row renumbers the keys after it, so a code stored as a
// number would then mean another key, while a name would still find the right one. No key has a
// negative code, which leaves -1 free for KeyFromName to mean that a name was not found. The enum
// is scoped because MouseButton also has Left, Right and Count, which would otherwise clash with
// the ones here.
enum class Key : int {
// Keeps the identifier of a row and drops its game name; Keys.cpp does the reverse with its own
// macro over the same table. The comma is part of the expansion, so the last row is also separated
// from Count. The macro is undefined right after use, while LUDOVANT_KEYS stays defined for other
// files to expand in their own way.
#define LUDOVANT_KEY_ENUM(id, name) id,
    // The macro's name is handed over without arguments, and the table then applies it to each
    // row: KEY(A, "a") becomes "A,". A new key therefore needs a row in the table and no edit
    // here, but the count checked in Keys.cpp must be raised with it.
    LUDOVANT_KEYS(LUDOVANT_KEY_ENUM)
#undef LUDOVANT_KEY_ENUM
        Count // the number of keys; the game name "Count" is no key
};
// Equals 87 because Count comes after the last row and no enumerator sets a value of its own;
// anything placed after Count would be left out of the number. Valid codes run from 0 to 86.
// InputState sizes its key array with this and ignores codes outside the range, so passing 87 to
// IsKeyDown gives false and passing it to SetKey does nothing. It has to be a compile-time
// constant, since it is also the size of the name array in Keys.cpp.
constexpr int kKeyCodeCount = static_cast<int>(Key::Count);

// The codes run from Left at 0 to XButton2 at 4. Unlike the keys, the buttons have no shared
// table: their names are a separate list in Keys.cpp, matched by position alone. Swapping Right
// and Middle here and not there would still compile, and a script's "mouse down Right" would then
// press the middle button. Button codes overlap key codes, 0 being both Left here and Key::A, so a
// bare number means nothing without knowing which kind it is; ScriptEvent settles that by its
// `kind`.
enum class MouseButton : int { Left, Right, Middle, XButton1, XButton2, Count };
// Equals 5, the size of both InputState's button array and the name list in Keys.cpp. Raising it
// without adding a name there still compiles, as the missing entry becomes an empty view;
// MouseButtonNames would then list an empty name, and MouseButtonFromName would find a button for
// an empty string. A name too many, on the other hand, is a compile error.
constexpr int kMouseButtonCount = static_cast<int>(MouseButton::Count);

// A scoped enum does not convert to int by itself, while InputState and KeyName take plain int
// codes; this is the bridge, so a caller writes IsKeyDown(Code(Key::Left)), which passes 57. Being
// constexpr, it can be used where a constant is required, such as a case label, and it is
// implicitly inline, so the header can be included in many source files. Key::Count is converted
// like the rest and gives 87, which is no key.
constexpr int Code(Key k) {
    return static_cast<int>(k);
}
// The overload is chosen by the enum's type: Code(Key::Left) is 57 and Code(MouseButton::Left) is
// 0. The resulting int no longer says which enum it came from, so the compiler cannot catch a
// mix-up: IsKeyDown(Code(MouseButton::Left)) compiles and asks about the "a" key. Pass these codes
// only to the mouse-button methods, such as IsMouseButtonDown and SetMouseButton.
constexpr int Code(MouseButton b) {
    return static_cast<int>(b);
}

// The key code of a game key name ("a" to "z", "Num0", "Return", "Left", ...), exact and case-sensitive;
// -1 for a name that is no key ("Count" included: it names the number of keys, not a key).
int KeyFromName(std::string_view name);
// The game name of a key code; empty for a code that is no key.
std::string_view KeyName(int key);
// The button code of "Left", "Right", "Middle", "XButton1", "XButton2"; -1 otherwise.
int MouseButtonFromName(std::string_view name);
// Every mouse button name, in the order of their codes.
std::vector<std::string_view> MouseButtonNames();
// Every key name, in the order names are tried ("Count" apart).
std::vector<std::string_view> KeyNames();
