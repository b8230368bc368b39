// Arithmetic texts with number slots: a text whose numbers at some places are only known when it is evaluated,
// compiled once so that an evaluation puts the numbers into the compiled program instead of writing them into the
// text and parsing it again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class SlotProgram {
public:
    // At most this many slots: one program is kept for each way of signing them.
    static constexpr int kMaxSlots = 4;

    SlotProgram();
    ~SlotProgram();
    SlotProgram(SlotProgram&&) noexcept;
    SlotProgram& operator=(SlotProgram&&) noexcept;

    // Compiles the text literals[0] slot literals[1] slot ... literals[n] (n = literals.size() - 1 slots), where each
    // slot will hold a number written as digits with at most one '.', with a '-' before it or not. False (nothing
    // kept) when the program cannot be made to give, for every such number, the value of the text written out: a
    // slot that touches a digit, a '.' or another slot (its number would merge with them), too many slots, a text
    // too long to be sure its parse stays within the parser's budget, or a parse whose slot is not one value of
    // the program.
    bool Compile(const std::vector<std::string>& literals);

    // The value of the text with slot i holding the number that reads as magnitudes[i] (it is LeadingDecimal of
    // the digits written), preceded by '-' when bit i of `negative` is set. False when that signing could not be
    // compiled: the caller then writes the text out.
    bool Run(const double* magnitudes, unsigned negative, double* value) const;

private:
    struct Signed; // the program of one signing of the slots
    std::vector<Signed> programs_;
};

// The value the arithmetic reads from a number written in a slot: a run of digits with at most one '.'.
double SlotNumber(const char* digits, std::size_t n);
