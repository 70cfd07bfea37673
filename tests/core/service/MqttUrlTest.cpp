#include <gtest/gtest.h>

#include <cstdlib>

#include "service/MqttUrl.h"

namespace {

struct UrlCase {
    const char* text;
    bool ok;
    bool tls = false;
    const char* user = "";
    const char* password = "";
    const char* host = "";
    int port = 0;
    const char* prefix = "";
};

const UrlCase kCases[] = {
    {"mqtt://broker/scanners", true, false, "", "", "broker", 1883, "scanners"},
    {"mqtts://broker.example.org/a/b/", true, true, "", "", "broker.example.org", 8883, "a/b"},
    {"mqtt://u:p%40ss@10.0.0.1:1884/x", true, false, "u", "p@ss", "10.0.0.1", 1884, "x"},
    {"mqtt://[::1]:1999/x", true, false, "", "", "::1", 1999, "x"},
    {"mqtt://broker", false},
    {"mqtt://broker/", false},
    {"mqtt://:1883/x", false},
    {"mqtt://broker:0/x", false},
    {"mqtt://broker:70000/x", false},
    {"mqtt://broker:12a/x", false},
    {"mqtt://broker/a/#", false},
    {"mqtt://broker/a//b", false},
    {"mqtt://@broker/x", false},
    {"tcp://broker/x", false},
};

TEST(MqttUrl, ParsesTheFormAndRefusesTheRest)
{
    ::unsetenv(MqttUrl::kPasswordVariable);
    for (const UrlCase& c : kCases) {
        MqttUrl url;
        std::string error;
        ASSERT_EQ(MqttUrl::Parse(c.text, url, error), c.ok) << c.text << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(url.tls, c.tls) << c.text;
        EXPECT_EQ(url.user, c.user) << c.text;
        EXPECT_EQ(url.password, c.password) << c.text;
        EXPECT_EQ(url.host, c.host) << c.text;
        EXPECT_EQ(url.port, c.port) << c.text;
        EXPECT_EQ(url.prefix, c.prefix) << c.text;
    }
}

TEST(MqttUrl, PasswordFromTheEnvironmentUnlessGiven)
{
    ::setenv(MqttUrl::kPasswordVariable, "from-env", 1);
    MqttUrl url;
    std::string error;
    ASSERT_TRUE(MqttUrl::Parse("mqtt://monitor@broker/x", url, error));
    EXPECT_TRUE(url.hasPassword);
    EXPECT_EQ(url.password, "from-env");
    ASSERT_TRUE(MqttUrl::Parse("mqtt://monitor:given@broker/x", url, error));
    EXPECT_EQ(url.password, "given");
    ASSERT_TRUE(MqttUrl::Parse("mqtt://broker/x", url, error));
    EXPECT_FALSE(url.hasPassword);  // no user, no password
    ::unsetenv(MqttUrl::kPasswordVariable);
}

}  // namespace
