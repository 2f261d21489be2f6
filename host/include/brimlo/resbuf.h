// resbuf.h - result buffers: typed values in linked chains, shared by the
// drawing database (extended data) and the scripting bridge.
#pragma once

#include <cstdint>

// Value type codes of the scripting bridge.
#define RTNONE 5000
#define RTREAL 5001
#define RTPOINT 5002
#define RTSHORT 5003
#define RTANG 5004
#define RTSTR 5005
#define RTENAME 5006
#define RTPICKS 5007
#define RTORINT 5008
#define RT3DPOINT 5009
#define RTLONG 5010
#define RTVOID 5014
#define RTLB 5016
#define RTLE 5017
#define RTDOTE 5018
#define RTNIL 5019
#define RTDXF0 5020
#define RTT 5021
#define RTRESBUF 5023
#define RTNORM 5100
#define RTERROR (-5001)
#define RTCAN (-5002)
#define RTREJ (-5003)
#define RTFAIL (-5004)
#define RTKWORD (-5005)

struct resbuf {
  resbuf* rbnext;
  short restype;  ///< an RT code above or a group code (extended data uses 1000..1071)
  union {
    double rreal;
    double rpoint[3];
    short rint;
    wchar_t* rstring;  ///< allocated with malloc; bmutRelRb frees it
    std::int32_t rlong;
    std::int64_t rlong64;
    std::int64_t rlname[2];
    struct {
      short clen;
      char* buf;  ///< allocated with malloc; bmutRelRb frees it
    } rbinary;
  } resval;
};

/// What the value union of a result buffer of that type holds.
enum class BmRbValueKind { kNone, kString, kReal, kPoint, kShort, kLong, kLong64, kName, kBinary };
BmRbValueKind bmutRbValueKind(int restype);

/// A zeroed result buffer of that type (no value allocated), or null.
resbuf* bmutNewRb(int restype);
/// Releases a whole chain, with the strings and binary chunks it holds.
int bmutRelRb(resbuf* chain);
/// A result buffer holding a copy of the text.
resbuf* bmutBuildStringRb(int restype, const wchar_t* text);
