/*
 * Checks the block cipher against known answers read from a text file, in a folder named by an
 * environment variable, and checks that a copied cipher encrypts like its source. The reader turns
 * each well-formed line into a record and reports the others as test failures. The main test then
 * encrypts each record in place, compares, and decrypts back to the start.
 */
#include "engine/crypto/Rijndael256.h"

#include "HexText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::FromHex;
using test::ToHex;

struct KnownAnswer {
    int line = 0;
    Bytes key;
    Bytes plaintext;
    Bytes ciphertext;
    int iterations = 1;
};

// Lines: key plaintext ciphertext [iterations], hex; "#" starts a comment line.
std::vector<KnownAnswer> ReadKnownAnswers(const std::string& path) {
    // EXPECT is used because ASSERT needs a function that returns void. A file that does not open
    // yields no answers, and the caller's check for an empty list stops the test.
    std::ifstream file(path);
    EXPECT_TRUE(file.is_open()) << path;
    std::vector<KnownAnswer> answers;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::string key, plaintext, ciphertext, extra;
        KnownAnswer answer;
        answer.line = number;
        words >> key >> plaintext >> ciphertext;
        // With no fourth column the read fails before it touches iterations, so the default 1
        // stays. A word that is not a number sets it to 0, which the >= 1 check below refuses.
        if (words >> answer.iterations) {
            EXPECT_FALSE(words >> extra) << path << ":" << number << ": too many columns";
        }
        std::optional<Bytes> k = FromHex(key), p = FromHex(plaintext), c = FromHex(ciphertext);
        // The optionals are tested first, so none is dereferenced while empty.
        bool wellFormed = k && p && c && k->size() == Rijndael256::kKeyBytes &&
                          p->size() == Rijndael256::kBlockBytes && c->size() == Rijndael256::kBlockBytes &&
                          answer.iterations >= 1;
        EXPECT_TRUE(wellFormed) << path << ":" << number << ": " << line;
        if (wellFormed) {
            answer.key = *k;
            answer.plaintext = *p;
            answer.ciphertext = *c;
            answers.push_back(answer);
        }
    }
    return answers;
}

std::string TestDataFolder() {
    const char* folder = std::getenv("STUNTLINE_TESTDATA");
    return folder != nullptr ? folder : "";
}

TEST(Rijndael256, MatchesEveryPublishedKnownAnswer) {
    ASSERT_FALSE(TestDataFolder().empty()) << "STUNTLINE_TESTDATA is not set; run through ctest";
    std::vector<KnownAnswer> answers = ReadKnownAnswers(TestDataFolder() + "/rijndael256_vectors.txt");
    ASSERT_FALSE(answers.empty());
    for (const KnownAnswer& answer : answers) {
        const Rijndael256 cipher(Rijndael256::Key(answer.key.data(), Rijndael256::kKeyBytes));
        Bytes block = answer.plaintext;
        // The view writes through to block, so n encryptions feed each result into the next, and n
        // decryptions from there must lead back to the plaintext.
        Rijndael256::Block view(block.data(), Rijndael256::kBlockBytes);
        for (int i = 0; i < answer.iterations; ++i) {
            cipher.EncryptBlock(view);
        }
        EXPECT_EQ(ToHex(block), ToHex(answer.ciphertext)) << "vector on line " << answer.line;
        for (int i = 0; i < answer.iterations; ++i) {
            cipher.DecryptBlock(view);
        }
        EXPECT_EQ(ToHex(block), ToHex(answer.plaintext)) << "vector on line " << answer.line;
    }
}

TEST(Rijndael256, CopiesEncryptLikeTheOriginal) {
    Bytes key(Rijndael256::kKeyBytes, 0x5a);
    const Rijndael256 original(Rijndael256::Key(key.data(), Rijndael256::kKeyBytes));
    const Rijndael256 copy = original;
    // Encryption works in place, so each cipher needs its own buffer holding the same bytes.
    Bytes a(Rijndael256::kBlockBytes, 7), b = a;
    original.EncryptBlock(Rijndael256::Block(a.data(), Rijndael256::kBlockBytes));
    copy.EncryptBlock(Rijndael256::Block(b.data(), Rijndael256::kBlockBytes));
    EXPECT_EQ(a, b);
}

}
}
