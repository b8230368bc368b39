// The codes of the mistakes a game can hold: the same code names a mistake where `ludovant-tool check` finds it
// in the file and where the player meets it while playing (its fallback reports), and each has its row, in this
// order, in the checker's table of kinds and on the "Common mistakes" page.
#pragma once

#include <string_view>

// One list of name and code pairs, expanded three times with a different macro passed as X: into
// the enumerators of Mistake, into a sum that counts them, and into the table of texts that
// MistakeCode reads. As all three come from the same rows in the same order, an enumerator's value
// is also its index in that table. MistakeFromCode goes the other way by trying the text of each
// value in turn. A row added here reaches the enum, the count and the table without another edit
// in this header, while inserting or moving one renumbers the rows that follow it.
#define LUDOVANT_MISTAKES(X)                                                                                           \
    X(UnknownCondition, "unknown-condition")                                                                           \
    X(UnknownAction, "unknown-action")                                                                                 \
    X(ParameterCount, "parameter-count")                                                                               \
    X(ExtraParameters, "extra-parameters")                                                                             \
    X(BadEventType, "bad-event-type")                                                                                  \
    X(UnknownObject, "unknown-object")                                                                                 \
    X(UnknownScene, "unknown-scene")                                                                                   \
    X(UnknownKey, "unknown-key")                                                                                       \
    X(UnknownButton, "unknown-button")                                                                                 \
    X(BadComparison, "bad-comparison")                                                                                 \
    X(BadOperator, "bad-operator")                                                                                     \
    X(BadExpression, "bad-expression")                                                                                 \
    X(UnbalancedBrackets, "unbalanced-brackets")                                                                       \
    X(DecimalComma, "decimal-comma")                                                                                   \
    X(UnknownFunction, "unknown-function")                                                                             \
    X(MissingBrackets, "missing-brackets")                                                                             \
    X(LocNothingSelected, "loc-nothing-selected")                                                                      \
    X(LocUnselectedReference, "loc-unselected-reference")                                                              \
    X(UnsetVariable, "unset-variable")                                                                                 \
    X(UnsetTimer, "unset-timer")                                                                                       \
    X(BadColour, "bad-colour")                                                                                         \
    X(ColourRange, "colour-range")                                                                                     \
    X(WindowSize, "window-size")                                                                                       \
    X(ColourExtraParts, "colour-extra-parts")                                                                          \
    X(PersistenceRange, "persistence-range")                                                                           \
    X(OpacityRange, "opacity-range")                                                                                   \
    X(UnknownAnimation, "unknown-animation")                                                                           \
    X(UnknownDirection, "unknown-direction")                                                                           \
    X(UnknownSprite, "unknown-sprite")                                                                                 \
    X(ImageRestart, "image-restart")                                                                                   \
    X(TimerRestart, "timer-restart")                                                                                   \
    X(CameraOnLimit, "camera-on-limit")                                                                                \
    X(HiddenCollides, "hidden-collides")                                                                               \
    X(NonPortablePath, "non-portable-path")                                                                            \
    X(UndecodableImage, "undecodable-image")                                                                           \
    X(WebUnplayableSound, "web-unplayable-sound")                                                                      \
    X(CaseClash, "case-clash")                                                                                         \
    X(UndecodableSound, "undecodable-sound")                                                                           \
    X(UnclosedCal, "unclosed-cal")                                                                                     \
    X(CalQuote, "cal-quote")                                                                                           \
    X(CalOutsideText, "cal-outside-text")                                                                              \
    X(WindowsCharacter, "windows-character")                                                                           \
    X(IgnoredContraire, "ignored-contraire")                                                                           \
    X(IgnoredLoc, "ignored-loc")                                                                                       \
    X(RandomBound, "random-bound")                                                                                     \
    X(ReferencePower, "reference-power")                                                                               \
    X(UnreadVariable, "unread-variable")                                                                               \
    X(VariableSpaces, "variable-spaces")                                                                               \
    X(LocMissing, "loc-missing")                                                                                       \
    X(SoundCutByScene, "sound-cut-by-scene")                                                                           \
    X(AfterSceneChange, "after-scene-change")                                                                          \
    X(BadChannel, "bad-channel")                                                                                       \
    X(MissingSound, "missing-sound")                                                                                   \
    X(MissingImage, "missing-image")                                                                                   \
    X(UnknownImage, "unknown-image")                                                                                   \
    X(UnknownPlacement, "unknown-placement")                                                                           \
    X(BadBoolean, "bad-boolean")                                                                                       \
    X(LooseBoolean, "loose-boolean")                                                                                   \
    X(LooseNumber, "loose-number")                                                                                     \
    X(Utf8File, "utf8-file")                                                                                           \
    X(StalePackage, "stale-package")                                                                                   \
    X(ImageUnpaired, "image-unpaired")                                                                                 \
    X(Reader, "reader")

// The values are implicit and run without gaps from 0 to kMistakeCount - 1: UnknownCondition is 0,
// UnknownAction 1, BadExpression 11. The loop in MistakeFromCode and the lookup in MistakeCode
// both rely on this, so giving an enumerator a value of its own would break them. The underlying
// type leaves room for 256 codes.
enum class Mistake : unsigned char {
// Keeps the name of each row and drops its text. The comma it leaves after the last enumerator is
// allowed in an enum. The helper macro is undefined right after its use, so it does not reach the
// files that include this header.
#define LUDOVANT_MISTAKE_ENUM(name, code) name,
    LUDOVANT_MISTAKES(LUDOVANT_MISTAKE_ENUM)
#undef LUDOVANT_MISTAKE_ENUM
};

// Each row adds "+1" to the leading 0, so the expression reads 0 +1 +1 and so on, and is a
// compile-time constant that follows the list by itself. The semicolon has to wait until after the
// expansion, on a line of its own, because the directives between must each stand on their own
// line.
inline constexpr int kMistakeCount = 0
#define LUDOVANT_MISTAKE_COUNT(name, code) +1
    LUDOVANT_MISTAKES(LUDOVANT_MISTAKE_COUNT)
#undef LUDOVANT_MISTAKE_COUNT
    ;

// The code as it is written in findings, reports and on the page: "bad-expression".
constexpr const char* MistakeCode(Mistake m) {
    // Keeps the text of each row and drops its name; the array takes its size from the list. The
    // array is local, but its elements point to string literals, which last as long as the
    // program, so the returned pointer stays valid after the call and the caller has nothing to
    // free.
    constexpr const char* kCodes[] = {
#define LUDOVANT_MISTAKE_CODE(name, code) code,
        LUDOVANT_MISTAKES(LUDOVANT_MISTAKE_CODE)
#undef LUDOVANT_MISTAKE_CODE
    };
    // The index is not checked: `m` must be one of the listed enumerators. A number cast to
    // Mistake has to be below kMistakeCount first, as the loop in MistakeFromCode ensures.
    return kCodes[static_cast<int>(m)];
}

// The mistake a written code names; false for a text that is no code.
inline bool MistakeFromCode(std::string_view code, Mistake* m) {
    // A plain search in list order, comparing whole texts: "bad-expression" fails against the
    // eleven rows before it and matches at i = 11, while "Bad-Expression" or a code with a
    // trailing blank matches nothing. If two rows had the same text, the first would win and the
    // second could not be reached from its written code.
    for (int i = 0; i < kMistakeCount; ++i)
        if (code == MistakeCode(static_cast<Mistake>(i))) {
            *m = static_cast<Mistake>(i);
            // `*m` is written only on a match, and without a null check, so the caller must pass a
            // real target.
            return true;
        }
    // The caller's `*m` still holds what it held before the call, so the result has to be tested
    // before the value is used. An empty text ends here too, as no row has an empty code.
    return false;
}
