// Interoperability vectors for the AMF codecs, checked against an independent implementation
// (a Node.js script beside this file).
//   amf_interop write <dir>   writes <case>.amf3, <case>.amf0 and <case>.json (the expected
//                             value in a tagged JSON form) for every case, and request.amf
//   amf_interop check <dir>   decodes what the script wrote back (<case>.node.amf3/.amf0 and
//                             reply.node.amf) and compares it with the cases
// Exit status 0 when every comparison holds.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Value.h"
#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/RemotingEnvelope.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Builds one fixed table of named values and runs it through the codecs in both directions.
// cases() makes the table; write() encodes each entry and saves it with a JSON description from
// caseJson(), while check() rebuilds the same table, decodes the files it is given and compares
// them through interopEquals(). The two modes run separately and share nothing but case names,
// which form the file names, so a renamed or added case needs both directions run again. Some
// entries carry their own AMF3 writing function and a second description, because what goes out as
// an array comes back here as an object.
struct Case {
    Case(std::string n, Value v, bool inAmf0 = true) : name(std::move(n)), value(std::move(v)), amf0(inAmf0) {}

    std::string name;
    Value value;
    bool amf0 = true;  // the other side's AMF0 codec has no strict arrays and no byte arrays
    // How this side writes it in AMF3; by default writeValue().
    std::function<void(Amf3Writer&)> writeAmf3;
    // For the JSON: arrays with named entries are described as such.
    ValueObject mixedNamed;
    // Empty for a record whose entries are all named; caseJson() then writes "dense":[].
    ValueArray mixedDense;
    // When set, caseJson() describes mixedNamed and mixedDense instead of value; check() still
    // compares the decoded result with value.
    bool mixed = false;
};

// Odd and even rows differ in type under the same key: row 1 has thumb "p1.jpg" and the string fid
// "1000041", while rows 0 and 2 have an empty thumb and the number 0. A list of these rows
// therefore shows whether a codec treats each row's members by their own type.
ValueObject person(int i) {
    return ValueObject{{"username", "juc\xC4\x83tor" + std::to_string(i)},
                       {"uid", 1000 + i},
                       {"thumb", i % 2 ? "p" + std::to_string(i) + ".jpg" : std::string()},
                       {"fid", i % 2 ? Value("100004" + std::to_string(i)) : Value(0)},
                       {"puncte", 2500000 - i * 1000},
                       {"puncteazi", "120"},
                       {"nj", 300 + i},
                       {"bw", 1.5e6},
                       {"lastSeenAt", "Masa 3 | 18:40"},
                       {"loc", i + 1},
                       {"prenume", "\xC8\x98tefan"},
                       {"nume", "Pop"}};
}

std::vector<Case> cases() {
    std::vector<Case> c;
    // AMF3 integers are 29-bit signed, so minInt and maxInt are the last values that fit (-2^28
    // and 2^28 - 1), and justOver has to travel as a double. All of them must come back as the
    // same Number type.
    c.push_back({"scalars",
                 Value::object({{"t", true},
                                {"f", false},
                                {"n", nullptr},
                                {"i", 7},
                                {"minInt", -268435456},
                                {"maxInt", 268435455},
                                {"justOver", 268435456},
                                {"frac", 0.1},
                                {"s", "plain"}})});
    // The literal is split before "ara" because a hex escape takes in every hex digit that
    // follows, and the letter a is one. The strings use UTF-8 sequences of two, three and four
    // bytes, so a length counted in characters instead of bytes would show; one key is non-ASCII
    // too.
    c.push_back({"nonAscii", Value::object({{"ro", "\xC8\x98tefan \xC8\x99i \xC8\x9A" "ara"},
                                            {"emoji", "\xF0\x9F\x98\x80 \xE2\x82\xAC"},
                                            {"cjk", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
                                            {"\xC8\x99key", "value"}})});
    // The sibling after the five-level chain shows that the reader returns to the outer object
    // once the inner ones have ended.
    c.push_back({"nestedObjects",
                 Value::object({{"a", Value::object({{"b", Value::object({{"c", Value::object({{"d", Value::object({{"e", "deep"}})}})}})}})},
                                {"sibling", Value::object({{"x", 1}, {"y", Value::object({{"z", "\xC8\x9B"}})}})}})});
    c.push_back({"nestedWithArrays",
                 Value::object({{"list", Value::array({Value::object({{"x", 1}}), Value::object({{"x", 2}}), Value::array({"in", "ner"})})},
                                {"o", Value::object({{"l", Value::array({1, 2, 3})}})}}),
                 false});
    // Values on both sides of each end of the 29-bit range, then 2^31, 2^53 and very large and
    // very small exponents, which need the full double form.
    c.push_back({"largeNumbers",
                 Value::array({268435455, 268435456, -268435456, -268435457.0, 2147483648.0, 9007199254740992.0, 1e300,
                               -1.5e-300, 1700000000123.0}),
                 false});
    // Milliseconds since the start of 1970; the last one is negative, exactly one day before it.
    c.push_back({"dates", Value::object({{"epoch", Value::date(0)},
                                         {"when", Value::date(1700000000123.0)},
                                         {"before", Value::date(-86400000.0)}})});
    c.push_back({"bytes", Value::object({{"b", Value::bytes({0, 1, 127, 128, 254, 255})}}), false});
    c.push_back({"empties", Value::object({{"o", Value::object()}, {"s", ""}}), true});
    c.push_back({"emptyArray", Value::object({{"a", Value::array()}}), false});
    // 2 + 70000 + 3 = 70005 bytes, more than the 65535 that the 16-bit length of an AMF0 short
    // string can hold, so the long string form is needed. The multi-byte characters at both ends
    // would reveal a cut or shifted read.
    c.push_back({"longString", Value("\xC8\x99" + std::string(70000, 'x') + "\xE2\x82\xAC")});
    // The undefined member counts as a key: a decoder that drops it gives one key instead of two
    // and fails the comparison.
    c.push_back({"undefinedMember", Value::object({{"u", Value()}, {"k", 1}})});

    ValueArray list;
    for (int i = 0; i < 3; ++i) list.push_back(Value(person(i)));
    c.push_back({"topList", Value(list), false});
    c.push_back({"fault", Value::object({{"level", "error"}, {"code", "Server.Error"}, {"description", "\xC8\x98tefan nu exist\xC4\x83"}})});

    // Arrays with named entries: this side reads them as objects (named, then "0", "1", ...).
    Case mixed{"mixedArray", Value::object({{"a", 1}, {"b", "x"}, {"0", 10}, {"1", "\xC8\x99"}}), false};
    mixed.mixed = true;
    mixed.mixedNamed = ValueObject{{"a", 1}, {"b", "x"}};
    mixed.mixedDense = ValueArray{10, "\xC8\x99"};
    // The captures are copies, so the function stays usable after this local is gone and the case
    // has been copied into the vector.
    mixed.writeAmf3 = [n = mixed.mixedNamed, d = mixed.mixedDense](Amf3Writer& w) { w.writeArray(n, d); };
    c.push_back(mixed);

    // All entries are named, so the AMF3 form is an array with no dense part. write() also looks
    // this case up by name and sends its value as the argument of request.amf.
    ValueObject record{{"uid", 1234567}, {"joc", "poker"}, {"cod", "abc1234"}, {"callId", 1700000000123.0}, {"version", 144}};
    Case args{"argumentRecord", Value(record), false};
    args.mixed = true;
    args.mixedNamed = record;
    args.writeAmf3 = [record](Amf3Writer& w) { w.writeArray(record); };
    c.push_back(args);
    return c;
}

// --- tagged JSON -----------------------------------------------------------------------

void jsonString(std::ostream& o, const std::string& s) {
    o << '"';
    for (unsigned char ch : s) {
        if (ch == '"' || ch == '\\')
            o << '\\' << ch;
        else if (ch < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", ch);
            o << buf;
        } else
            o << ch;
    }
    o << '"';
}

// Declared ahead because objects and arrays call back into it for their members.
void json(std::ostream& o, const Value& v);

void jsonObject(std::ostream& o, const ValueObject& obj) {
    o << '{';
    bool first = true;
    for (const auto& [k, x] : obj) {
        if (!first) o << ',';
        first = false;
        jsonString(o, k);
        o << ':';
        json(o, x);
    }
    o << '}';
}

void jsonArray(std::ostream& o, const ValueArray& a) {
    o << '[';
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i) o << ',';
        json(o, a[i]);
    }
    o << ']';
}

void jsonNumber(std::ostream& o, double d) {
    char buf[32];
    // Seventeen significant digits bring any finite double back exactly: 0.1 is written as
    // 0.10000000000000001 and 7 as 7. JSON has no form for NaN or infinity, so the value must be
    // finite.
    std::snprintf(buf, sizeof buf, "%.17g", d);
    o << buf;
}

void json(std::ostream& o, const Value& v) {
    // Types that JSON lacks become objects with a "$type" member; without the tag, undefined could
    // not be told from null, nor a date from a number.
    switch (v.type()) {
        case Value::Type::Undefined: o << "{\"$type\":\"undefined\"}"; break;
        case Value::Type::Null: o << "null"; break;
        case Value::Type::Boolean: o << (v.boolOr(false) ? "true" : "false"); break;
        case Value::Type::Number: jsonNumber(o, v.numberOr(0)); break;
        case Value::Type::String: jsonString(o, v.stringRef()); break;
        case Value::Type::Array: jsonArray(o, v.arrayRef()); break;
        case Value::Type::Object: jsonObject(o, v.objectRef()); break;
        case Value::Type::Date:
            o << "{\"$type\":\"date\",\"ms\":";
            jsonNumber(o, v.dateMillis());
            o << '}';
            break;
        case Value::Type::Bytes: {
            o << "{\"$type\":\"bytes\",\"hex\":\"";
            char buf[4];
            for (auto b : v.bytesRef()) {
                // Two digits per byte keep the boundaries fixed: 0, 1, 127, 128 gives 00017f80.
                std::snprintf(buf, sizeof buf, "%02x", b);
                o << buf;
            }
            o << "\"}";
            break;
        }
    }
}

std::string caseJson(const Case& c) {
    std::ostringstream o;
    // The flag tells the reader of the description whether write() made an .amf0 file for this
    // case.
    o << "{\"amf0\":" << (c.amf0 ? "true" : "false") << ",\"value\":";
    if (c.mixed) {
        o << "{\"$type\":\"mixed\",\"named\":";
        jsonObject(o, c.mixedNamed);
        o << ",\"dense\":";
        jsonArray(o, c.mixedDense);
        o << '}';
    } else {
        json(o, c.value);
    }
    o << '}';
    return o.str();
}

// --- comparison ------------------------------------------------------------------------

// The other side's objects do not keep key order for index-like keys, and its AMF0 writes
// arrays as ECMA arrays, which this side reads as objects keyed "0", "1", ...
bool interopEquals(const Value& want, const Value& got, bool amf0, std::string& why, const std::string& path) {
    // This has to come before the type test, which would reject the pair. For example, [10, 20]
    // matches an object with "0": 10 and "1": 20. An AMF0 array that does arrive as an array goes
    // on to the ordinary Array branch.
    if (want.isArray() && got.isObject() && amf0) {
        const auto& a = want.arrayRef();
        // The comma expression stores the reason and then returns its right side, false; the other
        // mismatches below do the same.
        if (got.size() != a.size()) return why = path + ": array size", false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const Value* x = got.objectRef().find(std::to_string(i));
            // An empty why means that the index itself was absent; otherwise the nested call has
            // already named the deeper path, which is kept. This relies on the caller passing why
            // in empty.
            if (!x || !interopEquals(a[i], *x, amf0, why, path + "/" + std::to_string(i))) return why.empty() ? (why = path + ": missing index", false) : false;
        }
        return true;
    }
    if (want.type() != got.type()) return why = path + ": type " + std::to_string(int(want.type())) + " vs " + std::to_string(int(got.type())), false;
    switch (want.type()) {
        case Value::Type::Array: {
            const auto& a = want.arrayRef();
            const auto& b = got.arrayRef();
            if (a.size() != b.size()) return why = path + ": array size", false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!interopEquals(a[i], b[i], amf0, why, path + "/" + std::to_string(i))) return false;
            return true;
        }
        case Value::Type::Object: {
            const auto& a = want.objectRef();
            const auto& b = got.objectRef();
            // With equal counts, finding each wanted key also rules out extra keys, so no second
            // pass over got is needed, and key order plays no part.
            if (a.size() != b.size()) return why = path + ": key count", false;
            for (const auto& [k, x] : a) {
                const Value* y = b.find(k);
                if (!y) return why = path + ": missing key " + k, false;
                if (!interopEquals(x, *y, amf0, why, path + "/" + k)) return false;
            }
            return true;
        }
        default:
            // The cut at 60 keeps a mismatch in the 70005-byte string from flooding the report.
            if (!(want == got)) return why = path + ": " + want.toText().substr(0, 60) + " vs " + got.toText().substr(0, 60), false;
            return true;
    }
}

// Returns false when the file can't be opened, leaving out untouched. An empty file counts as read
// and gives an empty string. Binary mode prevents newline translation, which would alter encoded
// bytes.
bool readFile(const fs::path& p, std::string& out) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

int write(const fs::path& dir) {
    fs::create_directories(dir);
    std::string index;
    for (const auto& c : cases()) {
        Amf3Writer w3;
        if (c.writeAmf3)
            c.writeAmf3(w3);
        else
            w3.writeValue(c.value);
        writeFile(dir / (c.name + ".amf3"), w3.bytes());
        if (c.amf0) {
            Amf0Writer w0;
            if (c.name == "empties")
                w0.writeEcmaArray(c.value.objectRef());  // the ECMA form, which the other side reads as well
            else
                w0.writeValue(c.value);
            writeFile(dir / (c.name + ".amf0"), w0.bytes());
        }
        writeFile(dir / (c.name + ".json"), caseJson(c));
        index += c.name + "\n";
    }
    writeFile(dir / "cases.txt", index);
    const Case* record = nullptr;
    // record points into this vector, so the vector must stay alive and unchanged until the
    // request is encoded. The table must contain the case looked up here, since record is
    // dereferenced afterwards.
    auto all = cases();
    for (const auto& c : all)
        if (c.name == "argumentRecord") record = &c;
    writeFile(dir / "request.amf", encodeRemotingRequest("UsersService.getTop", "/1", ValueArray{record->value}));
    std::cout << "wrote " << all.size() << " cases to " << dir << "\n";
    return 0;
}

int check(const fs::path& dir) {
    int failures = 0, checked = 0;
    auto all = cases();
    // Counts the failure and lets the run go on, so one run reports every file that differs.
    auto fail = [&](const std::string& what) {
        std::cerr << "FAIL " << what << "\n";
        ++failures;
    };
    for (const auto& c : all) {
        for (bool amf0 : {false, true}) {
            if (amf0 && !c.amf0) continue;
            std::string bytes;
            fs::path p = dir / (c.name + (amf0 ? ".node.amf0" : ".node.amf3"));
            // A missing file is a failure, not a skip, so an incomplete set of files can't pass.
            if (!readFile(p, bytes)) {
                fail(p.string() + ": missing");
                continue;
            }
            auto r = amf0 ? decodeAmf0(bytes) : decodeAmf3(bytes);
            if (!r) {
                fail(p.string() + ": " + r.error().describe());
                continue;
            }
            std::string why;
            if (!interopEquals(c.value, r.value(), amf0, why, c.name)) fail(p.string() + ": " + why);
            // Counts comparisons made, whether they matched or not; files that were missing or
            // could not be decoded are left out.
            ++checked;
        }
    }

    std::string reply;
    if (!readFile(dir / "reply.node.amf", reply)) {
        fail("reply.node.amf: missing");
    } else {
        auto r = decodeRemotingMessage(reply);
        if (!r) {
            fail("reply.node.amf: " + r.error().describe());
        } else {
            const RemotingMessage& m = r.value();
            Value topList, fault;
            for (const auto& c : all) {
                if (c.name == "topList") topList = c.value;
                if (c.name == "fault") fault = c.value;
            }
            std::string why;
            // The counts are tested first because the checks below index headers[0], bodies[0] and
            // bodies[1] directly.
            if (m.version != 3 || m.headers.size() != 1 || m.bodies.size() != 2) {
                fail("reply.node.amf: packet shape");
            } else {
                if (m.headers[0].name != "Credits" || m.headers[0].value.stringRef() != "\xC8\x99" "ir") fail("reply.node.amf: header");
                // The "/1" is the response name that write() puts into request.amf. Passing false
                // demands a real array here, without the allowance for index-keyed objects.
                if (m.bodies[0].target != "/1/onResult" || !interopEquals(topList, m.bodies[0].value, false, why, "result"))
                    fail("reply.node.amf: result body " + why);
                if (m.bodies[1].target != "/2/onStatus" || !interopEquals(fault, m.bodies[1].value, true, why, "fault"))
                    fail("reply.node.amf: fault body " + why);
            }
            ++checked;
        }
    }
    // With the present table a full run gives 24: 15 cases in AMF3, 8 of them in AMF0 as well, and
    // the reply, which counts as one once it decodes.
    std::cout << checked << " vectors from the other side checked, " << failures << " failures\n";
    // A run that compared nothing also returns 1.
    return failures == 0 && checked > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name, the mode and the directory make three. Usage errors return 2, which keeps
    // them apart from the 1 of a failed comparison.
    if (argc != 3) {
        std::cerr << "usage: amf_interop write|check <dir>\n";
        return 2;
    }
    std::string mode = argv[1];
    if (mode == "write") return write(argv[2]);
    if (mode == "check") return check(argv[2]);
    std::cerr << "unknown mode " << mode << "\n";
    return 2;
}
