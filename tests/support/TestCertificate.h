#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// A self-signed certificate for 127.0.0.1 and localhost (valid 2000 to 2100) with its private
// key, for the test servers that speak TLS. It is its own CA: a client that is given the
// certificate as its CA bundle trusts the server, any other client does not.
inline const QByteArray kTestCertificatePem
    = QByteArrayLiteral("-----BEGIN CERTIFICATE-----\n"
                        "MIIBaDCCAQ2gAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w\n"
                        "LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM\n"
                        "CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABCnk9qn575VOXeS6\n"
                        "fdSnVJrvL3GT+5NnoVuHkupB0i0HaIzSzCOq+uPtnBcHlWOwtdVy/h6BuzsxrL1j\n"
                        "+kzKiqujTjBMMBoGA1UdEQQTMBGHBH8AAAGCCWxvY2FsaG9zdDAPBgNVHRMBAf8E\n"
                        "BTADAQH/MB0GA1UdDgQWBBQiD8fFbWqSYPQHNPT8OmazINFj+DAKBggqhkjOPQQD\n"
                        "AgNJADBGAiEA8InasvT+o79338bGY88lWMMGD25orWdJBu8nsH62/boCIQDBaaLK\n"
                        "+yZ/hgJU19SelaH+ly0rQoKTMh9p5vt9BchKVA==\n"
                        "-----END CERTIFICATE-----\n");

inline const QByteArray kTestKeyPem
    = QByteArrayLiteral("-----BEGIN PRIVATE KEY-----\n"
                        "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg9ZfI7Mho8QpQ2Ajm\n"
                        "KLN0WChfLFHLIBP4glGvLGmqyNShRANCAAQp5Pap+e+VTl3kun3Up1Sa7y9xk/uT\n"
                        "Z6Fbh5LqQdItB2iM0swjqvrj7ZwXB5VjsLXVcv4egbs7May9Y/pMyoqr\n"
                        "-----END PRIVATE KEY-----\n");

// Writes the certificate to `path` (a CA bundle for clients); false when it cannot.
inline bool writeTestCertificate(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(kTestCertificatePem) == kTestCertificatePem.size();
}

} // namespace testsupport
