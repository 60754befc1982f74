// Keys and signatures made with Debian's minisign 0.11 (minisign -G -W; minisign -S for the
// prehashed form, minisign -S -l for the legacy one), so the reader is checked against the
// tool's real output rather than against our own idea of the format.
#pragma once

#include <sodium.h>

#include <string>
#include <string_view>

namespace tovima::update::fixtures {

inline constexpr std::string_view package = "tovima test package\n";

// Key A: id C60C601C00E9EB8B.
inline constexpr std::string_view key_a_file =
    "untrusted comment: minisign public key C60C601C00E9EB8B\n"
    "RWSL6+kAHGAMxjy1dsdKOo2/XBeE7diUfks8xquucOiWSe+DpEbQcjF3\n";
// The same file as the updater settings hold it: base64 of the file, one line.
inline constexpr std::string_view key_a_setting =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQzYwQzYwMUMwMEU5RUI4QgpSV1NMNitrQUhHQU14ankxZHNkS09vMi9YQmVF"
    "N2RpVWZrczh4cXV1Y09pV1NlK0RwRWJRY2pGMwo=";

// Key B: id A71A35806906DA8F.
inline constexpr std::string_view key_b_file =
    "untrusted comment: minisign public key A71A35806906DA8F\n"
    "RWSP2gZpgDUapwf6MzTFb1XRimOCG6Cgg+2G6X/tnB6nD4+UuFoY5lWe\n";

// `package` signed with key A, prehashed (the default).
inline constexpr std::string_view prehashed_by_a =
    "untrusted comment: signature from minisign secret key\n"
    "RUSL6+kAHGAMxojgADS1DllbOs+s1+XdxTkhQMtzOBBD2Ai/5WdpHjs8euBYgM8OeIZxP+33hSpnhD6X8LOBqTpXy63u1quSzAU=\n"
    "trusted comment: tovima 1.0.2 test release\n"
    "PI/f/Nxm6Qglqy4lexKYN4JeIzikUK71qHYaOp43/vW/Z0q5SxC+U4WNH0Q9m6bBRe/ImoZVxcZjRY84A+NRAw==\n";

// `package` signed with key A in the legacy form (-l).
inline constexpr std::string_view legacy_by_a =
    "untrusted comment: signature from minisign secret key\n"
    "RWSL6+kAHGAMxme3XZKDiH6eohtqlky35v1jS8EVXpyXgv9xaSCL3tx+PwtSGiSsfUpAbJSFNQ5B7FtJbw9RpDv9cDCyf8fMJwQ=\n"
    "trusted comment: tovima 1.0.2 legacy\n"
    "ECq05VBr2XiKbDEBpGqyx2l8yTRUZ7BC+N2Ojbcf0ksQEIVNOAvim6ib+DSVh39fnmAoGbtBJ93WDA8aDRZ4AA==\n";

// `package` signed with key B, prehashed.
inline constexpr std::string_view prehashed_by_b =
    "untrusted comment: signature from minisign secret key\n"
    "RUSP2gZpgDUap5FLgthn1L86MlHS64kX94PtV/+7znnFVD7j9uL2EjMFAAFfE/e9C3p4m9ERTsZBhoz9gmDERSE8cdq4OIiA2wg=\n"
    "trusted comment: signed by b\n"
    "spj+bWJ2B4joRod/cf2StfUvalIVxVDmh0JnxfwiNvrPHH91NIsHNdWf9e53UcuZXaZVMWuvp6MWg7wnSRk6DQ==\n";

// The release key: id 1BE14CC54724A374. Its signatures of `package` carry trusted comments
// in the form that scripts/package writes (release_comment.h), or, for the refusals, not.
inline constexpr std::string_view release_key_file =
    "untrusted comment: minisign public key 1BE14CC54724A374\n"
    "RWR0oyRHxUzhG4NvW6S5KBSR9bbcIskHI9TBiZTbmUfvSrfmMAzxaUXA\n";
inline constexpr std::string_view release_key_setting =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgMUJFMTRDQzU0NzI0QTM3NApSV1Iwb3lSSHhVemhHNE52VzZTNUtCU1I5YmJj"
    "SXNrSEk5VEJpWlRibVVmdlNyZm1NQXp4YVVYQQo=";

// "tovima-release version:1.0.2 file:tovima-1.0.2-setup.exe", prehashed.
inline constexpr std::string_view release_1_0_2 =
    "untrusted comment: signature from minisign secret key\n"
    "RUR0oyRHxUzhG+4w8/yEMbU+p7L5smEKSf/TJbLwcni8QLlK1eGsOt8l24PF5r9IYZr45vKAfVSTWo0+Jmh86biXfE/pXjQv6A0=\n"
    "trusted comment: tovima-release version:1.0.2 file:tovima-1.0.2-setup.exe\n"
    "in5lGDtcAk4J3I8J0VgmYEU2+yVUBlGCJcWbCoFYs4Yk+PFkCQfwyzEzLR8tYjV9uTD9NGmM+Uc4BSU4AZq4Dg==\n";

// The same comment in the legacy form (-l).
inline constexpr std::string_view release_1_0_2_legacy =
    "untrusted comment: signature from minisign secret key\n"
    "RWR0oyRHxUzhG9UjxMevrlBGP1fXVFZie/x61ey7rdsrDx5pIOo21tssaedOl1aBJVYqQxu9/3saBI2cEu1j15HBwnERDzXsqwc=\n"
    "trusted comment: tovima-release version:1.0.2 file:tovima-1.0.2-setup.exe\n"
    "EKtcDHlqkIxURPAe52F9Rw5QKHECq6WOjQFAnivuCT6Jy+7Nq3mXytnU07h8OYi1bvXnXs+sO8pSIU/1nOEEAA==\n";

// An older release, "tovima-release version:1.0.0 file:tovima-1.0.0-setup.exe": what a
// replay or a downgrade would serve.
inline constexpr std::string_view release_1_0_0 =
    "untrusted comment: signature from minisign secret key\n"
    "RUR0oyRHxUzhG+4w8/yEMbU+p7L5smEKSf/TJbLwcni8QLlK1eGsOt8l24PF5r9IYZr45vKAfVSTWo0+Jmh86biXfE/pXjQv6A0=\n"
    "trusted comment: tovima-release version:1.0.0 file:tovima-1.0.0-setup.exe\n"
    "24+vOMee8Vr0KpXmR2fahUZxW5vAXQ4yuqsycn/mDeFcGRyDMEA5pcNePyCAYyGx2G8nursI82pjrjP0i4JfCA==\n";

// Version 1.0.2 under another file name: "... file:tovima-1.0.2-other.exe".
inline constexpr std::string_view release_1_0_2_other_file =
    "untrusted comment: signature from minisign secret key\n"
    "RUR0oyRHxUzhG+4w8/yEMbU+p7L5smEKSf/TJbLwcni8QLlK1eGsOt8l24PF5r9IYZr45vKAfVSTWo0+Jmh86biXfE/pXjQv6A0=\n"
    "trusted comment: tovima-release version:1.0.2 file:tovima-1.0.2-other.exe\n"
    "qowlOX2004atKrcG5ggyKLC0R5Nq92b0a7wqxY0brmV4zSfguRiMD0k8Mm/ohWFd6AnG3ksjFP9F+3w5h27OAA==\n";

// The comment that scripts/package wrote before the fixed form: "tovima 1.0.2 tovima-1.0.2-setup.exe".
inline constexpr std::string_view release_old_comment_form =
    "untrusted comment: signature from minisign secret key\n"
    "RUR0oyRHxUzhG+4w8/yEMbU+p7L5smEKSf/TJbLwcni8QLlK1eGsOt8l24PF5r9IYZr45vKAfVSTWo0+Jmh86biXfE/pXjQv6A0=\n"
    "trusted comment: tovima 1.0.2 tovima-1.0.2-setup.exe\n"
    "XGlDdZb57ImUwhJboz2g5jpNtTCDbWn5/jn54gHt2tbrhNgqJCQR2SvqFyiWSzpPCEHMekyfI7+k0etNXNUDCA==\n";

// Standard base64 both ways, as the one-line key setting and the release description use.
inline std::string base64(std::string_view bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}
inline std::string unbase64(std::string_view text) {
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return {};
  }
  out.resize(length);
  return out;
}

// A release description offering `version` at `package_url` with `signature_file`.
inline std::string release_description(std::string_view version, std::string_view package_url,
                                       std::string_view signature_file = release_1_0_2) {
  return std::string(R"({"version":")") + std::string(version) +
         R"(","notes":"n","pub_date":"2026-12-17T12:00:00Z","platforms":{"windows-x86_64":{"url":")" +
         std::string(package_url) + R"(","signature":")" + base64(signature_file) + R"("}}})";
}

}  // namespace tovima::update::fixtures
