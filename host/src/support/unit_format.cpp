// unit_format.cpp - distances and angles as text in the units of a drawing.
#include "support/unit_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace brimlo::text {
namespace {

// Builds the text in three steps: clamp mode and precision, reject values that are not finite,
// then round and lay out the number. Distances are formatted as a magnitude and get their sign
// back at the end. Angles are first brought into one turn; degrees and grads then become an
// integer count of the smallest unit shown, so that carries between degrees, minutes and seconds
// fall out of integer division. The kPow10 table covers the clamped precision range 0 to 8 and is
// indexed without a further check.
constexpr long long kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// std::to_chars, unlike printf, never uses the locale's decimal separator.
std::string fixed(double v, int decimals) {
  // The largest finite double has 309 integer digits; with a point and 8 decimals it still fits.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

std::string scientific(double v, int decimals) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, decimals);
  std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
  std::replace(s.begin(), s.end(), 'e', 'E');
  return s;
}

std::string not_finite(double v) { return std::isnan(v) ? "nan" : v < 0 ? "-inf" : "inf"; }

std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// n units of 10^-decimals as "int.frac".
std::string units_text(long long n, int decimals) {
  std::string s = std::to_string(n / kPow10[decimals]);
  if (decimals == 0) return s;
  // The fraction loses its leading zeros as an integer, so they are put back: n = 4507 with 2
  // decimals gives "45", then "7" padded to "07", hence "45.07". n must not be negative.
  std::string frac = std::to_string(n % kPow10[decimals]);
  return s + "." + std::string(decimals - frac.size(), '0') + frac;
}

struct Mixed {
  double whole = 0;
  long long num = 0;
  long long den = 1;
};

// A non-negative value as a whole number and a reduced fraction of at most 1/2^bits.
Mixed to_mixed(double a, int bits) {
  Mixed m;
  m.whole = std::floor(a);
  m.den = 1LL << bits;
  m.num = std::llround((a - m.whole) * static_cast<double>(m.den));
  // Rounding can fill the whole unit: 15.99 with 4 bits gives 15.84 sixteenths, rounded to 16/16,
  // which becomes 16 and no fraction.
  if (m.num == m.den) {
    m.whole += 1;
    m.num = 0;
  }
  while (m.num > 0 && m.num % 2 == 0) {
    m.num /= 2;
    m.den /= 2;
  }
  return m;
}

std::string mixed_text(double whole, const Mixed& m) {
  std::string fraction = std::to_string(m.num) + "/" + std::to_string(m.den);
  if (m.num == 0) return fixed(whole, 0);
  return whole == 0 ? fraction : fixed(whole, 0) + " " + fraction;
}

// Splits whole inches into feet and the inches left over.
double split_feet(double inches, double& rest) {
  rest = std::fmod(inches, 12.0);
  return std::round((inches - rest) / 12.0);
}

std::string engineering(double a, int decimals) {
  double inches = 0;
  double feet = split_feet(a, inches);
  std::string in = fixed(inches, decimals);
  double shown = 0;
  // The carry is decided on the rounded text, not on the raw inches: 23.99996 with 4 decimals
  // leaves 11.99996, printed as "12.0000", so the result becomes 2'-0.0000".
  std::from_chars(in.data(), in.data() + in.size(), shown);
  if (shown >= 12.0) {
    feet += 1;
    in = fixed(0.0, decimals);
  }
  return fixed(feet, 0) + "'-" + in + "\"";
}

std::string architectural(double a, int bits) {
  // Rounding comes before the split into feet, so a carry reaches the feet too: 11.99 inches at 4
  // bits becomes 12 whole inches and then 1'-0".
  Mixed m = to_mixed(a, bits);
  double inches = 0;
  double feet = split_feet(m.whole, inches);
  return fixed(feet, 0) + "'-" + mixed_text(inches, m) + "\"";
}

bool shows_nonzero(const std::string& s) {
  for (char c : s) {
    if (c == 'E') break;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

// The rounding unit of degrees, minutes and seconds per degree.
long long dms_per_degree(int precision) {
  if (precision == 0) return 1;
  if (precision <= 2) return 60;
  // Precision 6 gives 360000 units per degree, each a hundredth of a second.
  return 3600 * kPow10[std::max(precision - 4, 0)];
}

// n rounding units (of dms_per_degree) as degrees, minutes and seconds.
std::string dms_text(long long n, int precision) {
  long long per_degree = dms_per_degree(precision);
  std::string s = std::to_string(n / per_degree) + "d";
  long long rest = n % per_degree;
  if (precision == 0) return s;
  if (precision <= 2) return s + std::to_string(rest) + "'";
  long long per_minute = per_degree / 60;
  return s + std::to_string(rest / per_minute) + "'" + units_text(rest % per_minute, std::max(precision - 4, 0)) + "\"";
}

std::string surveyor(long long n, int precision) {
  long long q = 90 * dms_per_degree(precision);
  // n must lie in [0, 4q), so that n / q picks one of the four letters. Elsewhere the angle is
  // measured from the nearer of north and south: 135 degrees is 45 past north, "N 45d W".
  if (n % q == 0) return std::string(1, "ENWS"[n / q]);
  if (n < q) return "N " + dms_text(q - n, precision) + " E";
  if (n < 2 * q) return "N " + dms_text(n - q, precision) + " W";
  if (n < 3 * q) return "S " + dms_text(3 * q - n, precision) + " W";
  return "S " + dms_text(n - 3 * q, precision) + " E";
}

// value rounded to whole units, a full turn written as 0.
long long round_in_turn(double value, long long turn) {
  long long n = std::llround(value);
  return n >= turn ? n - turn : n;
}

}  // namespace

std::wstring format_distance(double value, int mode, int precision) {
  mode = std::clamp(mode, 1, 5);
  precision = std::clamp(precision, 0, 8);
  if (!std::isfinite(value)) return wide(not_finite(value));
  double a = std::fabs(value);
  std::string s;
  switch (mode) {
    case 1:
      s = scientific(a, precision);
      break;
    case 2:
      s = fixed(a, precision);
      break;
    case 3:
      s = engineering(a, precision);
      break;
    case 4:
      s = architectural(a, precision);
      break;
    default: {
      Mixed m = to_mixed(a, precision);
      s = mixed_text(m.whole, m);
      break;
    }
  }
  // The sign depends on the digits shown: -0.001 with 2 decimals is "0.00", without a minus.
  if (value < 0 && shows_nonzero(s)) s.insert(0, "-");
  return wide(s);
}

std::wstring format_angle(double radians, int mode, int precision) {
  mode = std::clamp(mode, 0, 4);
  precision = std::clamp(precision, 0, 8);
  if (!std::isfinite(radians)) return L"nan";
  constexpr double kTurn = 2 * std::numbers::pi;
  // fmod keeps the sign of its input, so a negative angle is moved up by one turn. For a tiny
  // negative angle that sum can round to exactly kTurn, which the next check turns into 0.
  double r = std::fmod(radians, kTurn);
  if (r < 0) r += kTurn;
  if (r >= kTurn) r = 0;
  double degrees = r * 180 / std::numbers::pi;
  long long scale = kPow10[precision];
  switch (mode) {
    case 0:
      return wide(units_text(round_in_turn(degrees * scale, 360 * scale), precision));
    case 1:
    case 4: {
      long long per_degree = dms_per_degree(precision);
      long long n = round_in_turn(degrees * per_degree, 360 * per_degree);
      return wide(mode == 1 ? dms_text(n, precision) : surveyor(n, precision));
    }
    case 2:
      return wide(units_text(round_in_turn(r * 200 / std::numbers::pi * scale, 400 * scale), precision) + "g");
    default:
      // Radians skip round_in_turn, so an angle just below a full turn reads "6.2832r" at
      // precision 4.
      return wide(fixed(r, precision) + "r");
  }
}

}  // namespace brimlo::text
