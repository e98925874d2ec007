// The messages of the collector link.
#include "acquisition/CollectorLink.h"

namespace tarvo {

const char* const kMsgConnectFailed =
    "抱歉,连接失败\r请检查电源和连接电缆\r然后重新开始\r\rQuorvin电子科技公司";
const char* const kMsgPrepareFailed = "初始化采集器失败\r请检查电源和连接电缆\r然后从新初始化\r";

std::string MessageLines(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\r') c = '\n';
    return out;
}

}  // namespace tarvo
