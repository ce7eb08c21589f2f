// How a running HP-10C program goes on after one operation.
#pragma once

namespace quillet {

struct Flow {
    enum class Kind { jump, next, skip, stop, pause };

    Kind kind = Kind::next;
    int line = 0; // target of Kind::jump

    static Flow jump(int line) { return {Kind::jump, line}; }
    static Flow next() { return {Kind::next, 0}; }
    static Flow skip() { return {Kind::skip, 0}; }
    static Flow stop() { return {Kind::stop, 0}; }
    static Flow pause() { return {Kind::pause, 0}; }

    friend bool operator==(const Flow&, const Flow&) = default;
};

} // namespace quillet
