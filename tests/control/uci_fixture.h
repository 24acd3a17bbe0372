// The engine-protocol mode in a test: the program initialised with the
// engine's settings, the initial position, and the protocol output caught in a
// temporary file.
#ifndef ZOLT_TESTS_CONTROL_UCI_FIXTURE_H
#define ZOLT_TESTS_CONTROL_UCI_FIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "control/console.h"
#include "control/main.h"
#include "control/uci.h"
#include "position/setup.h"

class Uci_Output_Test : public ::testing::Test {
protected:
    FILE* out = nullptr;

    void SetUp() override
    {
        init_all();
        engine_settings();
        setup_initial_position();
        out = tmpfile();
        ASSERT_NE(out, nullptr);
        uci_set_output(out);
    }
    void TearDown() override
    {
        uci_set_output(nullptr);
        fclose(out);
    }
    // Everything written to the protocol output since the last call.
    std::string replies()
    {
        fflush(out);
        long end = ftell(out);
        std::string text((size_t)end, '\0');
        rewind(out);
        size_t n = fread(&text[0], 1, (size_t)end, out);
        text.resize(n);
        rewind(out);
        if (ftruncate(fileno(out), 0) != 0) ADD_FAILURE() << "cannot truncate";
        return text;
    }
};

#endif
