#include "document/CorrosionCriteria.h"

namespace corvane {
namespace {

struct Band {
    int probability;
    const char* text;
};

CorrosionCriteria MakeCriteria(int high, int low, const Band (&bands)[3]) {
    CorrosionCriteria c;
    c.levelCount = 2;
    c.threshold[0] = high;
    c.threshold[1] = low;
    for (int i = 0; i < 3; ++i) {
        c.probability[i] = bands[i].probability;
        c.text[i].SetUtf8(bands[i].text);
    }
    return c;
}

}  // namespace

CorrosionCriteria CorrosionCriteria::PotentialDefaults() {
    return MakeCriteria(350, 200,
                        {{95, "钢筋发生锈蚀的概率为95%"},
                         {50, "钢筋发生锈蚀的概率为50%，可能存在锈蚀现象"},
                         {5, "无锈蚀活动性或锈蚀活动性不确定，锈蚀概率5%"}});
}

CorrosionCriteria CorrosionCriteria::GradientDefaults() {
    return MakeCriteria(200, 150,
                        {{80, "钢筋发生锈蚀的概率为80%"},
                         {50, "钢筋发生锈蚀的概率为50%，可能存在锈蚀现象"},
                         {20, "无锈蚀活动性或锈蚀活动性不确定，锈蚀概率20%"}});
}

}  // namespace corvane
