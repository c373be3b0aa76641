/*
 * Turns the command line's option and value pairs into SimOptions. ParseSimOptions takes the
 * arguments two at a time and stops at the first it cannot accept, with ToInt reading the numbers
 * and ParseFault the kind of fault. Options read before a failure stay changed, so a caller that
 * gets false must not use the result.
 */
#include "PanelSimulator.h"

#include <charconv>

namespace {

bool ToInt(const std::string &text, int &value)
{
    const char *end = text.data() + text.size();
    // The whole text must be the number: "12x", "+5", an empty text and a value beyond int all
    // fail, while "-3" passes and is left to the caller's range check.
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end;
}

bool ParseFault(const std::string &text, FaultPlan &fault)
{
    static const std::pair<const char *, SimFault> kinds[] = {
        {"silent", SimFault::Silent}, {"badcrc", SimFault::BadCrc}, {"busy", SimFault::Busy},
        {"garbage", SimFault::Garbage}, {"split", SimFault::Split}, {"long", SimFault::Long},
        {"chatter", SimFault::Chatter}, {"hangup", SimFault::HangUp},
    };
    for (const auto &[name, kind] : kinds) {
        if (text == name) {
            fault.Kind = kind;
            return true;
        }
    }
    const std::string prefix = "exception:";
    // For "exception:2" the code 2 is read from after the colon; "exception:" alone fails because
    // ToInt takes no empty text.
    if (text.rfind(prefix, 0) == 0 && ToInt(text.substr(prefix.size()), fault.Code) && fault.Code >= 0
        && fault.Code <= 255) {
        fault.Kind = SimFault::Exception;
        return true;
    }
    return false;
}

} // namespace

bool ParseSimOptions(const std::vector<std::string> &args, SimOptions &options, std::string &error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &option = args[i];
        if (i + 1 >= args.size()) {
            error = "missing value after " + option;
            return false;
        }
        const std::string &value = args[++i];
        int number = 0;
        const bool isNumber = ToInt(value, number);
        bool ok = true;
        // Here and in the branches like it the assignment runs only once the checks pass, and the
        // comma then yields true.
        if (option == "--baud")
            ok = isNumber && number >= 0 && (options.Baud = number, true);
        else if (option == "--name")
            ok = value.size() <= 255 && (options.Name = value, true);
        else if (option == "--number")
            ok = isNumber && number >= 0 && number <= 255 && (options.Number = number, true);
        else if (option == "--version") {
            // Split at the first dot: "1.12" gives 1 and 12, while "1.2.3" fails since "2.3" is no
            // whole number.
            const std::size_t dot = value.find('.');
            ok = dot != std::string::npos && ToInt(value.substr(0, dot), options.Major)
                && ToInt(value.substr(dot + 1), options.Minor);
        } else if (option == "--text")
            options.Text = value;
        else if (option == "--fault")
            ok = ParseFault(value, options.Fault);
        else if (option == "--at-block")
            ok = isNumber && number >= 0 && (options.Fault.AtBlock = number, true);
        else if (option == "--at-request")
            ok = isNumber && number >= 1 && (options.Fault.AtRequest = number, true);
        else if (option == "--times")
            ok = isNumber && number >= 1 && (options.Fault.Times = number, true);
        else if (option == "--split-gap")
            ok = isNumber && number >= 0 && (options.SplitGapMs = number, true);
        else {
            error = "unknown option " + option;
            return false;
        }
        if (!ok) {
            error = "bad value for " + option + ": " + value;
            return false;
        }
    }
    return true;
}
