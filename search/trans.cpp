#include "search/trans.h"

#include <cstdio>
#include <cstdlib>

Trans_Hash trans_hash;

// Byte offsets of the fields of an entry.
enum {
    T_KEY0 = 0, T_KEY1 = 4, T_VALUE = 8, T_VALUE2 = 12, T_DEPTH = 16, T_BOUND = 18,
    T_MOVE = 19, T_STAMP = 23, T_STATIC = 24
};

char* Trans_Hash::address_r(const uint32_t key[2], bool& found)
{
    return stamped_address<TRANS_ENTRY_SIZE, T_STAMP>(*this, key, found);
}

void Trans_Hash::check()
{
    for (uint32_t i = 0; i < size && table != nullptr; i++)
        if (table[(size_t)i * TRANS_ENTRY_SIZE + T_BOUND] & ON_PATH) std::printf(".");
    std::printf("\n");
}

bool read_trans(char*& entry, const uint32_t* key, int& value, int& value2, short& depth,
                uint32_t& move, unsigned char& bound, int& static_eval)
{
    Trans_Hash& t = trans_hash;
    if (!t.allocated) {
        entry = nullptr;
        return false;
    }
    bool found;
    char* e = t.address_r(key, found);
    entry = e;
    if (!found) return false;
    value = (int)hash_get32(e + T_VALUE);
    value2 = (int)hash_get32(e + T_VALUE2);
    int16_t d;
    std::memcpy(&d, e + T_DEPTH, 2);
    depth = d;
    bound = (unsigned char)e[T_BOUND];
    move = hash_get32(e + T_MOVE);
    static_eval = (int)hash_get32(e + T_STATIC);
    unsigned char stamp = (unsigned char)e[T_STAMP];
    if (stamp != t.timestamp) {
        t.timestamp_count[stamp & 15]--;
        e[T_STAMP] = (char)t.timestamp;
        t.timestamp_count[t.timestamp]++;
    }
    return true;
}

void write_trans(char*& entry, const uint32_t* key, int value, int value2, short depth,
                 uint32_t move, unsigned char bound, int static_eval)
{
    Trans_Hash& t = trans_hash;
    char* e = entry;
    if (e == nullptr) return;
    t.writes++;
    t.write_steps++;
    const bool reused = (hash_get32(e + T_KEY0) | hash_get32(e + T_KEY1)) != 0;
    if (!reused) t.used++;
    hash_put32(e + T_KEY0, key[0]);
    hash_put32(e + T_KEY1, key[1]);
    hash_put32(e + T_VALUE, (uint32_t)value);
    hash_put32(e + T_VALUE2, (uint32_t)value2);
    int16_t d = depth;
    std::memcpy(e + T_DEPTH, &d, 2);
    e[T_BOUND] = (char)bound;
    hash_put32(e + T_MOVE, move);
    hash_put32(e + T_STATIC, (uint32_t)static_eval);
    unsigned char stamp = (unsigned char)e[T_STAMP];
    if (reused && stamp == t.timestamp) return;
    if (reused) t.timestamp_count[stamp & 15]--;
    e[T_STAMP] = (char)t.timestamp;
    t.timestamp_count[t.timestamp]++;
}

bool read_trans_bucket(char*& entry, const uint32_t* key, int& value, short& depth, uint32_t& move,
                       unsigned char& bound, int& static_eval)
{
    Trans_Hash& t = trans_hash;
    entry = nullptr;
    if (!t.allocated) return false;
    t.reads++;
    uint32_t j = fast_mod(key[0] + key[1], t.first_magic, t.first_modulus);
    char* victim = nullptr;
    int victim_worth = 0;
    for (int i = 0; i < TRANS_BUCKET; i++) {
        t.read_steps++;
        char* e = t.table + (size_t)j * TRANS_ENTRY_SIZE;
        if (++j == t.size) j = 0;
        const uint32_t k0 = hash_get32(e + T_KEY0), k1 = hash_get32(e + T_KEY1);
        if ((k0 | k1) == 0) {
            if (victim == nullptr || victim_worth >= 0) {
                victim = e;
                victim_worth = -1;
            }
            continue;
        }
        const unsigned char stamp = (unsigned char)e[T_STAMP];
        if (k0 == key[0] && k1 == key[1]) {
            t.hits++;
            entry = e;
            value = (int)hash_get32(e + T_VALUE);
            int16_t d;
            std::memcpy(&d, e + T_DEPTH, 2);
            depth = d;
            bound = (unsigned char)e[T_BOUND];
            move = hash_get32(e + T_MOVE);
            static_eval = (int)hash_get32(e + T_STATIC);
            if (stamp != t.timestamp) {
                t.timestamp_count[stamp & 15]--;
                e[T_STAMP] = (char)t.timestamp;
                t.timestamp_count[t.timestamp]++;
            }
            return true;
        }
        int16_t d;
        std::memcpy(&d, e + T_DEPTH, 2);
        const int worth = (stamp == t.timestamp ? 1 << 16 : 0) + d + 1024;
        if (victim == nullptr || worth < victim_worth) {
            victim = e;
            victim_worth = worth;
        }
    }
    entry = victim;
    return false;
}
