#include "tests/support/NumberSyntax.h"

#include <cstddef>
#include <vector>

namespace reference {

namespace {

constexpr int kExponentLimit = 500;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The reachable positions after each part of the syntax, each with one reading that gets there.
// The parts are runs of one kind of character, so every step is a sweep over the text.
class Positions {
public:
    explicit Positions(std::size_t textSize)
        : at_(textSize + 1) {}

    void Reach(std::size_t position, const NumberParts& parts) {
        if (!at_[position]) {
            at_[position] = parts;
        }
    }
    const std::optional<NumberParts>& At(std::size_t position) const { return at_[position]; }
    std::size_t Size() const { return at_.size(); }

private:
    std::vector<std::optional<NumberParts>> at_;
};

class Matcher {
public:
    Matcher(std::string_view text, std::string_view separator)
        : text_(text)
        , separator_(separator) {}

    std::optional<NumberParts> Run() const {
        Positions start(text_.size());
        start.Reach(0, NumberParts{});
        const Positions afterBlanks = Blanks(start);
        const Positions afterSign = Sign(afterBlanks);
        const Positions afterInteger = IntegerDigits(afterSign);
        const Positions afterFraction = Fraction(afterInteger);
        const Positions afterMantissa = WithMantissa(afterFraction);
        const Positions afterExponent = Exponent(afterMantissa);
        const Positions afterTrailing = Blanks(afterExponent);
        return afterTrailing.At(text_.size());
    }

private:
    std::size_t RunEnd(std::size_t from, bool (*in)(char)) const {
        while (from < text_.size() && in(text_[from])) {
            ++from;
        }
        return from;
    }

    // Every position from a reachable one up to the end of the run of `in` characters that follows it;
    // the reading kept for each is the one that started the run earliest.
    template <typename Record> Positions Runs(const Positions& from, bool (*in)(char), Record record) const {
        Positions to(text_.size());
        std::optional<std::size_t> runStart;
        for (std::size_t p = 0; p < from.Size(); ++p) {
            if (!runStart && from.At(p)) {
                runStart = p;
            }
            if (runStart) {
                NumberParts parts = *from.At(*runStart);
                record(parts, text_.substr(*runStart, p - *runStart));
                to.Reach(p, parts);
            }
            if (p == text_.size() || !in(text_[p])) {
                runStart.reset();
            }
        }
        return to;
    }

    Positions Blanks(const Positions& from) const {
        return Runs(
            from, [](char c) { return c == ' '; }, [](NumberParts&, std::string_view) {});
    }

    Positions Sign(const Positions& from) const {
        Positions to(text_.size());
        for (std::size_t p = 0; p < from.Size(); ++p) {
            if (!from.At(p)) {
                continue;
            }
            to.Reach(p, *from.At(p));
            if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) {
                NumberParts parts = *from.At(p);
                parts.negative = text_[p] == '-';
                to.Reach(p + 1, parts);
            }
        }
        return to;
    }

    Positions IntegerDigits(const Positions& from) const {
        return Runs(from, IsDigit, [](NumberParts& parts, std::string_view run) { parts.integer = run; });
    }

    // Optionally the separator and a run of digits.
    Positions Fraction(const Positions& from) const {
        Positions afterSeparator(text_.size());
        for (std::size_t p = 0; p < from.Size(); ++p) {
            if (from.At(p) && text_.substr(p, separator_.size()) == separator_) {
                NumberParts parts = *from.At(p);
                parts.hasSeparator = true;
                afterSeparator.Reach(p + separator_.size(), parts);
            }
        }
        Positions to = Runs(afterSeparator, IsDigit,
                            [](NumberParts& parts, std::string_view run) { parts.fraction = run; });
        for (std::size_t p = 0; p < from.Size(); ++p) {
            if (from.At(p)) {
                to.Reach(p, *from.At(p));
            }
        }
        return to;
    }

    // A mantissa needs a digit or the separator.
    Positions WithMantissa(const Positions& from) const {
        Positions to(text_.size());
        for (std::size_t p = 0; p < from.Size(); ++p) {
            if (from.At(p) && (!from.At(p)->integer.empty() || from.At(p)->hasSeparator)) {
                to.Reach(p, *from.At(p));
            }
        }
        return to;
    }

    // Optionally "E" or "e", a sign, and the digits. Nothing after the exponent takes a digit, so only
    // the whole run of digits can lead on; it is the exponent's when every digit but the last was read
    // while the exponent stood below the limit.
    Positions Exponent(const Positions& from) const {
        Positions to(text_.size());
        for (std::size_t p = 0; p < from.Size(); ++p) {
            if (!from.At(p)) {
                continue;
            }
            to.Reach(p, *from.At(p));
            if (p == text_.size() || (text_[p] != 'e' && text_[p] != 'E')) {
                continue;
            }
            for (std::size_t digits = p + 1; digits <= p + 2 && digits <= text_.size(); ++digits) {
                NumberParts parts = *from.At(p);
                if (digits == p + 2) {
                    if (text_[p + 1] != '+' && text_[p + 1] != '-') {
                        continue;
                    }
                    parts.exponentNegative = text_[p + 1] == '-';
                }
                const std::size_t end = RunEnd(digits, IsDigit);
                if (ExponentReadsWhole(text_.substr(digits, end - digits))) {
                    parts.exponent = text_.substr(digits, end - digits);
                    to.Reach(end, parts);
                }
            }
        }
        return to;
    }

    static bool ExponentReadsWhole(std::string_view digits) {
        int value = 0;
        for (std::size_t i = 0; i + 1 < digits.size(); ++i) {
            value = value * 10 + (digits[i] - '0');
            if (value >= kExponentLimit) {
                return false;
            }
        }
        return true;
    }

    std::string_view text_;
    std::string_view separator_;
};

} // namespace

std::optional<NumberParts> MatchNumberSyntax(std::string_view text, std::string_view separator) {
    return Matcher(text, separator).Run();
}

std::string CanonicalText(const NumberParts& parts) {
    std::string text = parts.negative ? "-" : "";
    text += parts.integer.empty() ? std::string_view("0") : parts.integer;
    text += '.';
    text += parts.fraction;
    text += 'e';
    text += parts.exponentNegative ? "-" : "";
    text += parts.exponent.empty() ? std::string_view("0") : parts.exponent;
    return text;
}

} // namespace reference
