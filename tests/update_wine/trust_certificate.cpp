// Test set-up under Wine: adds a DER certificate to the current user's trusted root store
// of the Wine prefix it runs in, so that programs started afterwards in that prefix (not
// this one) accept a local test server. Only ever run in a test's own throw-away prefix.
//   trust_certificate.exe CERT.der
#include <windows.h>

#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (der.empty()) return 3;
  HCERTSTORE store = ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT");
  if (store == nullptr) return 4;
  const BOOL added = ::CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING,
                                                        reinterpret_cast<const BYTE*>(der.data()),
                                                        static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                                        nullptr);
  ::CertCloseStore(store, 0);
  if (!added) {
    std::fprintf(stderr, "trust_certificate: error %lu\n", ::GetLastError());
    return 5;
  }
  return 0;
}
