#pragma once
// What an ad asks the ad service for. The house service serves the game's own promotions and
// ignores targeting, so a request only carries optional keywords, kept for the record.
#include <string>
#include <vector>

namespace bd {

struct AdRequest {
    std::vector<std::string> keywords;

    class Builder;
};

class AdRequest::Builder {
public:
    Builder& addKeyword(std::string keyword) {
        request_.keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace bd
