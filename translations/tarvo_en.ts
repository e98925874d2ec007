<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Tarvo 电梯测试
版本 %1</source>
        <translation>Tarvo lift test
Version %1</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>如需帮助，请按F1键</source>
        <translation>For Help, press F1</translation>
    </message>
    <message>
        <source>正在查找采集器: COM%1</source>
        <translation>Looking for the collector: COM%1</translation>
    </message>
    <message>
        <source>将改动保存到 %1？</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <source>Quorvin电子</source>
        <translation>Quorvin Electronics</translation>
    </message>
    <message>
        <source>大写</source>
        <translation>CAP</translation>
    </message>
    <message>
        <source>数字</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>滚动</source>
        <translation>SCRL</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
</context>
<context>
    <name>CommandTable</name>
    <message>
        <source>新建(&amp;New File)	Ctrl+N</source>
        <translation>&amp;New	Ctrl+N</translation>
    </message>
    <message>
        <source>建立新文档
新建</source>
        <translation>Create a new document
New</translation>
    </message>
    <message>
        <source>打开(&amp;Open File)...	Ctrl+O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>打开一个现有文档
打开</source>
        <translation>Open an existing document
Open</translation>
    </message>
    <message>
        <source>保存(&amp;Save File)	Ctrl+S</source>
        <translation>&amp;Save	Ctrl+S</translation>
    </message>
    <message>
        <source>保存活动文档
保存</source>
        <translation>Save the active document
Save</translation>
    </message>
    <message>
        <source>另存为(Save &amp;As)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>用新名称保存活动文档
另存为</source>
        <translation>Save the active document with a new name
Save As</translation>
    </message>
    <message>
        <source>打印(&amp;Print)...	Ctrl+P</source>
        <translation>&amp;Print...	Ctrl+P</translation>
    </message>
    <message>
        <source>打印活动文档
打印</source>
        <translation>Print the active document
Print</translation>
    </message>
    <message>
        <source>使用当前选项直接打印活动文档
快速打印</source>
        <translation>Print the active document using the current options
Quick Print</translation>
    </message>
    <message>
        <source>打印预览(Print &amp;View)</source>
        <translation>Print Pre&amp;view</translation>
    </message>
    <message>
        <source>显示整页
打印预览</source>
        <translation>Display full pages
Print Preview</translation>
    </message>
    <message>
        <source>打印设置(Print Set&amp;up)...</source>
        <translation>P&amp;rint Setup...</translation>
    </message>
    <message>
        <source>改变打印机及打印选项
打印设置</source>
        <translation>Change the printer and printing options
Print Setup</translation>
    </message>
    <message>
        <source>最近文件(Resent File)</source>
        <translation>Recent File</translation>
    </message>
    <message>
        <source>打开该文档</source>
        <translation>Open this document</translation>
    </message>
    <message>
        <source>退出(E&amp;xit)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>退出应用程序；提示保存文档
退出</source>
        <translation>Quit the application; prompts to save the document
Exit</translation>
    </message>
    <message>
        <source>撤消(&amp;Undo)	Ctrl+Z</source>
        <translation>&amp;Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>撤消最后一步操作
撤消</source>
        <translation>Undo the last action
Undo</translation>
    </message>
    <message>
        <source>删除(Cu&amp;t)	Ctrl+D</source>
        <translation>&amp;Delete Record	Ctrl+D</translation>
    </message>
    <message>
        <source>剪切被选对象并将其置于剪贴板上
剪切</source>
        <translation>Cut the selection and put it on the Clipboard
Cut</translation>
    </message>
    <message>
        <source>复制被选对象并将其置于剪贴板上
复制</source>
        <translation>Copy the selection and put it on the Clipboard
Copy</translation>
    </message>
    <message>
        <source>插入剪贴板内容
粘贴</source>
        <translation>Insert Clipboard contents
Paste</translation>
    </message>
    <message>
        <source>切换到下一个窗格
下一窗格</source>
        <translation>Switch to the next window pane
Next Pane</translation>
    </message>
    <message>
        <source>切换回前一个窗格
前一窗格</source>
        <translation>Switch back to the previous window pane
Previous Pane</translation>
    </message>
    <message>
        <source>工具栏(&amp;Tool Bar)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>显示或隐藏工具栏
显隐工具栏</source>
        <translation>Show or hide the toolbar
Toggle Toolbar</translation>
    </message>
    <message>
        <source>状态栏(&amp;Status Bar)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>显示或隐藏状态栏
显隐状态栏</source>
        <translation>Show or hide the status bar
Toggle Status Bar</translation>
    </message>
    <message>
        <source>运行测量(&amp;Test)</source>
        <translation>Ride &amp;Test</translation>
    </message>
    <message>
        <source>跌落测量(&amp;Fall)</source>
        <translation>Brake &amp;Fall Test</translation>
    </message>
    <message>
        <source>计量(&amp;Calculate)</source>
        <translation>&amp;Calibration</translation>
    </message>
    <message>
        <source>打印当前曲线(Print&amp;Current)</source>
        <translation>Print &amp;Current Curves</translation>
    </message>
    <message>
        <source>打印全部曲线(Print&amp;All)</source>
        <translation>Print &amp;All Curves</translation>
    </message>
    <message>
        <source>打印全部数据(PrintAll&amp;Data)</source>
        <translation>Print All &amp;Data</translation>
    </message>
    <message>
        <source>帮助主题(&amp;Help)...</source>
        <translation>&amp;Help Topics...</translation>
    </message>
    <message>
        <source>列出帮助主题
帮助主题</source>
        <translation>List Help topics
Help Topics</translation>
    </message>
    <message>
        <source>显示帮助
帮助</source>
        <translation>Display help
Help</translation>
    </message>
    <message>
        <source>关于(&amp;About)...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>显示程序信息、版本号和版权
关于</source>
        <translation>Display program information, version number and copyright
About</translation>
    </message>
    <message>
        <source>显示生产单位、产品名称等信息
基本参数</source>
        <translation>Show the maker, the product name and other details
Basic Parameters</translation>
    </message>
    <message>
        <source>准备记录新的试验数据
准备记录</source>
        <translation>Prepare to record new test data
Prepare Recording</translation>
    </message>
    <message>
        <source>开始试验
开始试验</source>
        <translation>Start the test
Start Test</translation>
    </message>
    <message>
        <source>文件(&amp;File)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>编辑(&amp;Edit)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>查看(&amp;View)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>选择(&amp;Option)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>测量模式(&amp;TestType)</source>
        <translation>&amp;Test Type</translation>
    </message>
    <message>
        <source>打印选择(&amp;Print)</source>
        <translation>&amp;Print Choice</translation>
    </message>
    <message>
        <source>串口(&amp;Com)</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>帮助(&amp;Help)</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>FormLayout</name>
    <message>
        <source>试验参数</source>
        <translation>Test parameters</translation>
    </message>
    <message>
        <source>试验质量</source>
        <translation>Load</translation>
    </message>
    <message>
        <source> 出发楼层</source>
        <translation>From floor</translation>
    </message>
    <message>
        <source>目的楼层</source>
        <translation>To floor</translation>
    </message>
    <message>
        <source>试验日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Z轴滤波</source>
        <translation>Z filter</translation>
    </message>
    <message>
        <source>XYZ振动滤波</source>
        <translation>XYZ filter</translation>
    </message>
    <message>
        <source>传感器系数Z</source>
        <translation>Coef. Z</translation>
    </message>
    <message>
        <source>传感器系数X</source>
        <translation>Coef. X</translation>
    </message>
    <message>
        <source>传感器系数Y</source>
        <translation>Coef. Y</translation>
    </message>
    <message>
        <source>重力加速度</source>
        <translation>Gravity</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>型  号:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>制造商:</source>
        <translation>Maker:</translation>
    </message>
    <message>
        <source>试验结果</source>
        <translation>Test results</translation>
    </message>
    <message>
        <source>时间刻度</source>
        <translation>Time scale</translation>
    </message>
    <message>
        <source>下一个时间刻度 (也可点击曲线图上方的刻度)</source>
        <translation>Next time scale (or click the scale at the top of the graph)</translation>
    </message>
    <message>
        <source>向前一格 (也可点击曲线图右边)</source>
        <translation>One column earlier (or click the right edge of the graph)</translation>
    </message>
    <message>
        <source>向后一格 (也可点击曲线图左边)</source>
        <translation>One column later (or click the left edge of the graph)</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>是(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>否(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>无法写入文件 %1。</source>
        <translation>Cannot write the file %1.</translation>
    </message>
    <message>
        <source>无法打开打印机。</source>
        <translation>Cannot open the printer.</translation>
    </message>
    <message>
        <source>打印失败。</source>
        <translation>Printing failed.</translation>
    </message>
    <message>
        <source>没有安装打印机。</source>
        <translation>No printer is installed.</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>打印设置</source>
        <translation>Print Setup</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>运行比较(&amp;C)...</source>
        <translation>&amp;Compare Runs...</translation>
    </message>
    <message>
        <source>把多达 8 次运行的曲线叠在一起比较</source>
        <translation>Overlay the curves of up to 8 runs to compare them</translation>
    </message>
    <message>
        <source>标准评定(&amp;D)</source>
        <translation>&amp;Standard Evaluation</translation>
    </message>
    <message>
        <source>显示所示记录的标准评定: 数值、限值和评定</source>
        <translation>Show the standard evaluation of the record shown: values, limits and verdicts</translation>
    </message>
    <message>
        <source>打印标准报告(Print&amp;Standard)</source>
        <translation>Print &amp;Standard Report</translation>
    </message>
    <message>
        <source>打印所示记录的标准评定报告</source>
        <translation>Print the standard evaluation report of the record shown</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>检验档案(&amp;R)...</source>
        <translation>&amp;Register...</translation>
    </message>
    <message>
        <source>电梯、检验和运行的档案; 开始一次检验, 看历年趋势</source>
        <translation>Lifts, their inspections and runs; start an inspection, see the trends over the years</translation>
    </message>
    <message>
        <source>检验档案</source>
        <translation>Register</translation>
    </message>
</context>
<context>
    <name>Register</name>
    <message>
        <source>地址中含有密码。密码从不保存: 请写入 ~/.pgpass 或 PGPASSWORD。</source>
        <translation>The address holds a password. Passwords are never kept: put it in ~/.pgpass or PGPASSWORD.</translation>
    </message>
    <message>
        <source>验收检验</source>
        <translation>Acceptance</translation>
    </message>
    <message>
        <source>定期检验</source>
        <translation>Periodic</translation>
    </message>
    <message>
        <source>修理后检验</source>
        <translation>After repair</translation>
    </message>
    <message>
        <source>其他检验</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>上行运行</source>
        <translation>Ride up</translation>
    </message>
    <message>
        <source>下行运行</source>
        <translation>Ride down</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Ride</translation>
    </message>
    <message>
        <source>安全钳</source>
        <translation>Safety gear</translation>
    </message>
    <message>
        <source>制动器</source>
        <translation>Machine brake</translation>
    </message>
    <message>
        <source>上行超速保护</source>
        <translation>Ascending car overspeed protection</translation>
    </message>
    <message>
        <source>缓冲器</source>
        <translation>Buffers</translation>
    </message>
    <message>
        <source>意外移动保护</source>
        <translation>Unintended movement</translation>
    </message>
    <message>
        <source>(未定)</source>
        <translation>(not given)</translation>
    </message>
    <message>
        <source>(无评定)</source>
        <translation>(no verdict)</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>不适用</source>
        <translation>Not applicable</translation>
    </message>
    <message>
        <source>已完成</source>
        <translation>done</translation>
    </message>
    <message>
        <source>待做</source>
        <translation>pending</translation>
    </message>
    <message>
        <source>无评定</source>
        <translation>No verdict</translation>
    </message>
</context>
<context>
    <name>UserGuide</name>
    <message>
        <source>找不到用户指南 (README.md)。查找过:
%1</source>
        <translation>The user guide (README.md) was not found. Looked in:
%1</translation>
    </message>
    <message>
        <source>没有程序能打开用户指南。它在:
%1</source>
        <translation>No program could open the user guide. It is at:
%1</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>最大速度</source>
        <translation>Max. speed</translation>
    </message>
    <message>
        <source>V95速度</source>
        <translation>V95 speed</translation>
    </message>
    <message>
        <source>峰峰值</source>
        <translation>Peak-to-peak</translation>
    </message>
    <message>
        <source>最大加速度</source>
        <translation>Max. accel.</translation>
    </message>
    <message>
        <source>加速时间</source>
        <translation>Accel. time</translation>
    </message>
    <message>
        <source>正峰值</source>
        <translation>Positive peak</translation>
    </message>
    <message>
        <source>最大减速度</source>
        <translation>Max. decel.</translation>
    </message>
    <message>
        <source>负峰值</source>
        <translation>Negative peak</translation>
    </message>
    <message>
        <source>平均加速度</source>
        <translation>Mean accel.</translation>
    </message>
    <message>
        <source>平均减速度</source>
        <translation>Mean decel.</translation>
    </message>
    <message>
        <source>减速时间</source>
        <translation>Decel. time</translation>
    </message>
    <message>
        <source>A95加速度</source>
        <translation>A95 accel.</translation>
    </message>
    <message>
        <source>A95减速度</source>
        <translation>A95 decel.</translation>
    </message>
    <message>
        <source>垂直振动加速度峰峰值</source>
        <translation>Vertical vib. peak-to-peak</translation>
    </message>
    <message>
        <source>最大振动加速度</source>
        <translation>Max. vibration</translation>
    </message>
    <message>
        <source>溜车距离</source>
        <translation>Slip distance</translation>
    </message>
    <message>
        <source>A95振动加速度</source>
        <translation>A95 vibration</translation>
    </message>
    <message>
        <source>制动距离</source>
        <translation>Braking distance</translation>
    </message>
    <message>
        <source>X轴水平振动加速度峰峰值</source>
        <translation>X horiz. vib. peak-to-peak</translation>
    </message>
    <message>
        <source>总移动距离</source>
        <translation>Total travel</translation>
    </message>
    <message>
        <source>Y轴水平振动加速度峰峰值</source>
        <translation>Y horiz. vib. peak-to-peak</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>电梯起制动加速度和振动测试报表</source>
        <translation>Lift Acceleration and Vibration Test Report</translation>
    </message>
    <message>
        <source>电梯制动器制动试验报表</source>
        <translation>Lift Brake Test Report</translation>
    </message>
    <message>
        <source>地点: %1</source>
        <translation>Site: %1</translation>
    </message>
    <message>
        <source>地点:</source>
        <translation>Site:</translation>
    </message>
    <message>
        <source>型号:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>日期:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>日期: %1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>数据%1</source>
        <translation>Run %1</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>载荷</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>上行</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下行</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>A95速度</source>
        <translation>A95 speed</translation>
    </message>
    <message>
        <source>最大振动值Z</source>
        <translation>Max. vib. Z</translation>
    </message>
    <message>
        <source>A95振动值Z</source>
        <translation>A95 vib. Z</translation>
    </message>
    <message>
        <source>最大振动值X</source>
        <translation>Max. vib. X</translation>
    </message>
    <message>
        <source>A95振动值X</source>
        <translation>A95 vib. X</translation>
    </message>
    <message>
        <source>最大振动值Y</source>
        <translation>Max. vib. Y</translation>
    </message>
    <message>
        <source>A95振动值Y</source>
        <translation>A95 vib. Y</translation>
    </message>
    <message>
        <source>最大减速度(g)</source>
        <translation>Max. decel. (g)</translation>
    </message>
    <message>
        <source>平均减速度(g)</source>
        <translation>Mean decel. (g)</translation>
    </message>
    <message>
        <source>制动距离(mm)</source>
        <translation>Braking dist. (mm)</translation>
    </message>
    <message>
        <source>运行测量</source>
        <translation>Ride test</translation>
    </message>
    <message>
        <source>跌落测量</source>
        <translation>Brake test</translation>
    </message>
    <message>
        <source>请查看用户使用手册</source>
        <translation>Please see the user manual</translation>
    </message>
    <message>
        <source>无权打开串口 %1：请将用户加入 %2 组，然后重新登录。</source>
        <translation>No permission to open the serial port %1: add the user to the group %2, then log in again.</translation>
    </message>
    <message>
        <source>采集器连接中断</source>
        <translation>The connection to the collector was lost</translation>
    </message>
    <message>
        <source>已采集的数据已作为新记录保存</source>
        <translation>The data collected so far were kept as a new record</translation>
    </message>
    <message>
        <source>请检查电源和连接电缆</source>
        <translation>Please check the power supply and the cable</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>这次试验的数据未能作为新记录保存</source>
        <translation>The data of this test could not be kept as a new record</translation>
    </message>
    <message>
        <source>抱歉,连接失败</source>
        <translation>Sorry, the connection failed</translation>
    </message>
    <message>
        <source>然后重新开始</source>
        <translation>and then start again</translation>
    </message>
    <message>
        <source>Quorvin电子科技公司</source>
        <translation>Quorvin Electronics Co.</translation>
    </message>
    <message>
        <source>初始化采集器失败</source>
        <translation>Initialising the collector failed</translation>
    </message>
    <message>
        <source>然后从新初始化</source>
        <translation>and then initialise again</translation>
    </message>
    <message>
        <source>没有找到 %1。</source>
        <translation>%1 was not found.</translation>
    </message>
    <message>
        <source>对 %1 的存取被拒绝。</source>
        <translation>Access to %1 was denied.</translation>
    </message>
    <message>
        <source>在存取 %1 时磁盘已满。</source>
        <translation>The disk was full while accessing %1.</translation>
    </message>
    <message>
        <source>非预期的文件格式。</source>
        <translation>Unexpected file format.</translation>
    </message>
    <message>
        <source>打开文档失败。</source>
        <translation>Failed to open the document.</translation>
    </message>
    <message>
        <source>保存文档失败。</source>
        <translation>Failed to save the document.</translation>
    </message>
    <message>
        <source>无法创建 %1。</source>
        <translation>Cannot create %1.</translation>
    </message>
    <message>
        <source>传感器系数按 1.000 计算。</source>
        <translation>The sensor coefficients are taken as 1.000.</translation>
    </message>
    <message>
        <source>%1 中的传感器系数不是正数。</source>
        <translation>The sensor coefficient in %1 is not a positive number.</translation>
    </message>
    <message>
        <source>文件中记录数为 %1，实存 %2 条记录；按实存记录处理。</source>
        <translation>The file says it holds %1 records but holds %2; the records it holds are used.</translation>
    </message>
    <message>
        <source>存取 %1 时发生意外错误。</source>
        <translation>An unexpected error occurred while accessing %1.</translation>
    </message>
    <message>
        <source>V95 速度</source>
        <translation>V95 speed</translation>
    </message>
    <message>
        <source>A95 加速度</source>
        <translation>A95 acceleration</translation>
    </message>
    <message>
        <source>A95 减速度</source>
        <translation>A95 deceleration</translation>
    </message>
    <message>
        <source>最大加加速度</source>
        <translation>Maximum jerk</translation>
    </message>
    <message>
        <source>行程</source>
        <translation>Travel</translation>
    </message>
    <message>
        <source>Z 振动最大峰峰值</source>
        <translation>Z vibration max. peak-to-peak</translation>
    </message>
    <message>
        <source>Z 振动 A95 峰峰值</source>
        <translation>Z vibration A95 peak-to-peak</translation>
    </message>
    <message>
        <source>X 振动最大峰峰值</source>
        <translation>X vibration max. peak-to-peak</translation>
    </message>
    <message>
        <source>X 振动 A95 峰峰值</source>
        <translation>X vibration A95 peak-to-peak</translation>
    </message>
    <message>
        <source>Y 振动最大峰峰值</source>
        <translation>Y vibration max. peak-to-peak</translation>
    </message>
    <message>
        <source>Y 振动 A95 峰峰值</source>
        <translation>Y vibration A95 peak-to-peak</translation>
    </message>
    <message>
        <source>下落时间</source>
        <translation>Fall time</translation>
    </message>
    <message>
        <source>下落距离</source>
        <translation>Fall distance</translation>
    </message>
    <message>
        <source>制动时间</source>
        <translation>Braking time</translation>
    </message>
    <message>
        <source>平均减速度 v/t</source>
        <translation>Average deceleration v/t</translation>
    </message>
    <message>
        <source>平均减速度 v²/2s</source>
        <translation>Average deceleration v²/2s</translation>
    </message>
    <message>
        <source>峰值减速度</source>
        <translation>Peak deceleration</translation>
    </message>
    <message>
        <source>超过 2.5 gn 总时间</source>
        <translation>Total time above 2.5 gn</translation>
    </message>
    <message>
        <source>超过 2.5 gn 最长时间</source>
        <translation>Longest time above 2.5 gn</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>不适用</source>
        <translation>Not applicable</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Ride</translation>
    </message>
    <message>
        <source>制动</source>
        <translation>Brake</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>未输入</source>
        <translation>not entered</translation>
    </message>
    <message>
        <source>下行 (跌落)</source>
        <translation>Down (fall)</translation>
    </message>
    <message>
        <source>层</source>
        <translation>floor</translation>
    </message>
    <message>
        <source>电梯标准评定报告</source>
        <translation>Lift Standard Evaluation Report</translation>
    </message>
    <message>
        <source>电梯型号:</source>
        <translation>Lift model:</translation>
    </message>
    <message>
        <source>额定速度:</source>
        <translation>Rated speed:</translation>
    </message>
    <message>
        <source>额定载重:</source>
        <translation>Rated load:</translation>
    </message>
    <message>
        <source>方向和楼层:</source>
        <translation>Direction and floors:</translation>
    </message>
    <message>
        <source>试验载荷:</source>
        <translation>Test load:</translation>
    </message>
    <message>
        <source>测试:</source>
        <translation>Test:</translation>
    </message>
    <message>
        <source>采集器: 三轴加速度采集器, 每 g 计数</source>
        <translation>Collector: three-axis accelerometer, counts per g</translation>
    </message>
    <message>
        <source>采样率:</source>
        <translation>Sampling rate:</translation>
    </message>
    <message>
        <source>次/秒</source>
        <translation>samples/s</translation>
    </message>
    <message>
        <source>程序版本: tarvo</source>
        <translation>Program version: tarvo</translation>
    </message>
    <message>
        <source>规则集:</source>
        <translation>Rule set:</translation>
    </message>
    <message>
        <source>方法:</source>
        <translation>Method:</translation>
    </message>
    <message>
        <source>限值文件:</source>
        <translation>Limits file:</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>限值</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>评定</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>来源</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>规则集中没有此项的限值</source>
        <translation>The rule set has no limit for this figure</translation>
    </message>
    <message>
        <source>本记录没有标准评定:</source>
        <translation>No standard evaluation for this record:</translation>
    </message>
    <message>
        <source>没有评定:</source>
        <translation>No evaluation:</translation>
    </message>
    <message>
        <source>现场标定: 静止</source>
        <translation>In-situ calibration: rest</translation>
    </message>
    <message>
        <source>计数 (1 g), 自由落体</source>
        <translation>counts (1 g), free fall</translation>
    </message>
    <message>
        <source>计数 (0 g), 每 g</source>
        <translation>counts (0 g), per g</translation>
    </message>
    <message>
        <source>计数 (记录标定</source>
        <translation>counts (record calibration</translation>
    </message>
    <message>
        <source>), 自由落体</source>
        <translation>), free fall</translation>
    </message>
    <message>
        <source>现场标定: 未找到自由落体段, 使用记录标定 (</source>
        <translation>In-situ calibration: no free fall found, record calibration used (</translation>
    </message>
    <message>
        <source>] 不适用:</source>
        <translation>] not applicable:</translation>
    </message>
    <message>
        <source>最大峰峰值</source>
        <translation>Max. peak-to-peak</translation>
    </message>
    <message>
        <source>电梯标准评定报告 — 曲线 (</source>
        <translation>Lift Standard Evaluation Report — curves (</translation>
    </message>
    <message>
        <source>加速度 (m/s², 10 Hz 低通)</source>
        <translation>Acceleration (m/s², 10 Hz low-pass)</translation>
    </message>
    <message>
        <source>速度 (m/s)</source>
        <translation>Speed (m/s)</translation>
    </message>
    <message>
        <source>加加速度 (m/s³)</source>
        <translation>Jerk (m/s³)</translation>
    </message>
    <message>
        <source>Z 计权振动 Wk (m/s²)</source>
        <translation>Z weighted vibration Wk (m/s²)</translation>
    </message>
    <message>
        <source>X 计权振动 Wd (m/s²)</source>
        <translation>X weighted vibration Wd (m/s²)</translation>
    </message>
    <message>
        <source>Y 计权振动 Wd (m/s²)</source>
        <translation>Y weighted vibration Wd (m/s²)</translation>
    </message>
    <message>
        <source>加速度 (m/s², 向上为正, 100 Hz 低通)</source>
        <translation>Acceleration (m/s², up positive, 100 Hz low-pass)</translation>
    </message>
    <message>
        <source>速度 (m/s, 向上为正)</source>
        <translation>Speed (m/s, up positive)</translation>
    </message>
    <message>
        <source>本记录没有可绘制的标准评定曲线:</source>
        <translation>No standard evaluation curves to draw for this record:</translation>
    </message>
    <message>
        <source>未计算</source>
        <translation>not computed</translation>
    </message>
    <message>
        <source>记录中没有垂直方向的采样</source>
        <translation>the record holds no vertical samples</translation>
    </message>
    <message>
        <source>记录的标定 (重力加速度或传感器系数) 无效</source>
        <translation>the record&apos;s calibration (gravity or sensor coefficient) is not valid</translation>
    </message>
    <message>
        <source>删除第 %1 条记录？可用“撤消”恢复。</source>
        <translation>Delete record %1? Undo brings it back.</translation>
    </message>
    <message>
        <source>运行在轿厢停止之前结束，未测得的数值显示为“—”。</source>
        <translation>The run ended before the car stopped; what was not measured is shown as “—”.</translation>
    </message>
    <message>
        <source>最大速度(m/s)</source>
        <translation>Max. speed (m/s)</translation>
    </message>
    <message>
        <source>V95速度(m/s)</source>
        <translation>V95 speed (m/s)</translation>
    </message>
    <message>
        <source>平均加速度(m/s²)</source>
        <translation>Avg. accel. (m/s²)</translation>
    </message>
    <message>
        <source>平均减速度(m/s²)</source>
        <translation>Avg. decel. (m/s²)</translation>
    </message>
    <message>
        <source>最大加速度(m/s²)</source>
        <translation>Max. accel. (m/s²)</translation>
    </message>
    <message>
        <source>最大减速度(m/s²)</source>
        <translation>Max. decel. (m/s²)</translation>
    </message>
    <message>
        <source>A95加速度(m/s²)</source>
        <translation>A95 accel. (m/s²)</translation>
    </message>
    <message>
        <source>A95减速度(m/s²)</source>
        <translation>A95 decel. (m/s²)</translation>
    </message>
    <message>
        <source>最大振动值Z(cm/s²)</source>
        <translation>Max. vib. Z (cm/s²)</translation>
    </message>
    <message>
        <source>A95振动值Z(cm/s²)</source>
        <translation>A95 vib. Z (cm/s²)</translation>
    </message>
    <message>
        <source>最大振动值X(cm/s²)</source>
        <translation>Max. vib. X (cm/s²)</translation>
    </message>
    <message>
        <source>A95振动值X(cm/s²)</source>
        <translation>A95 vib. X (cm/s²)</translation>
    </message>
    <message>
        <source>最大振动值Y(cm/s²)</source>
        <translation>Max. vib. Y (cm/s²)</translation>
    </message>
    <message>
        <source>A95振动值Y(cm/s²)</source>
        <translation>A95 vib. Y (cm/s²)</translation>
    </message>
    <message>
        <source>已建立传感器系数文件 %1，系数为默认值 1.000。请在左侧输入所用传感器的系数。</source>
        <translation>Sensor coefficient files %1 were made with the default 1.000. Enter the coefficients of the sensors in use on the left.</translation>
    </message>
    <message>
        <source>已试串口 COM%1 至 COM%2。</source>
        <translation>Ports tried: COM%1 to COM%2.</translation>
    </message>
    <message>
        <source>没有一个串口能打开。</source>
        <translation>None of them could be opened.</translation>
    </message>
    <message>
        <source>能打开但采集器没有应答的串口: %1</source>
        <translation>Opened, but no collector answered: %1</translation>
    </message>
    <message>
        <source>垂直通道: %1</source>
        <translation>vertical channel: %1</translation>
    </message>
    <message>
        <source>X 通道: %1</source>
        <translation>x channel: %1</translation>
    </message>
    <message>
        <source>Y 通道: %1</source>
        <translation>y channel: %1</translation>
    </message>
    <message>
        <source>计数损坏 (第 %1 个采样不是采集器的读数)</source>
        <translation>damaged counts (sample %1 is not a collector reading)</translation>
    </message>
    <message>
        <source>采样被削顶 (通道停在计数范围的极限上)</source>
        <translation>clipped samples (the channel sat at its limit of the count range)</translation>
    </message>
    <message>
        <source>该通道的长度与垂直通道不同</source>
        <translation>the channel&apos;s length differs from the vertical one</translation>
    </message>
    <message>
        <source>传感器系数无效</source>
        <translation>the sensor coefficient is not valid</translation>
    </message>
    <message>
        <source>记录太短, 取不出静止段 (%1; 两端各需 %2 静止)</source>
        <translation>record too short for the rest segments (%1; %2 of rest needed at each end)</translation>
    </message>
    <message>
        <source>记录中没有运动</source>
        <translation>no motion in the record</translation>
    </message>
    <message>
        <source>运动前静止时间不足 (%1; 需要 %2)</source>
        <translation>too little rest before the motion (%1; %2 needed)</translation>
    </message>
    <message>
        <source>运动后静止时间不足 (%1; 需要 %2)</source>
        <translation>too little rest after the motion (%1; %2 needed)</translation>
    </message>
    <message>
        <source>行程太短, 定不出 0.5 m 边界</source>
        <translation>travel too short for the 0.5 m boundaries</translation>
    </message>
    <message>
        <source>运动时间短于加加速度的计算窗口</source>
        <translation>motion shorter than the jerk window</translation>
    </message>
    <message>
        <source>匀速段太短, 留不出两端各 2 s 的稳定余量</source>
        <translation>constant-speed region too short for the 2 s settling margins</translation>
    </message>
    <message>
        <source>评定区间内没有完整的振动周期</source>
        <translation>no complete vibration cycle in the window</translation>
    </message>
    <message>
        <source>数据源每秒 %1 个采样, 低于计权上限频率的 2.5 倍 (需要每秒 %2 个)</source>
        <translation>the source&apos;s %1 samples/s are below 2.5 x the weighting&apos;s upper band edge (%2 samples/s needed)</translation>
    </message>
    <message>
        <source>数据源每秒 %1 个采样, 低于加加速度所需的每秒 %2 个</source>
        <translation>the source&apos;s %1 samples/s are below the %2 samples/s jerk needs</translation>
    </message>
    <message>
        <source>计量记录没有标准评定数值</source>
        <translation>metering records have no standard figures</translation>
    </message>
    <message>
        <source>记录中没有自由落体</source>
        <translation>no free fall in the record</translation>
    </message>
    <message>
        <source>记录内下落没有开始制动</source>
        <translation>the fall is not braked within the record</translation>
    </message>
    <message>
        <source>记录内轿厢没有停止</source>
        <translation>the car does not stop within the record</translation>
    </message>
    <message>
        <source>平均下落加速度</source>
        <translation>Average fall acceleration</translation>
    </message>
    <message>
        <source>总距离 t0-tS</source>
        <translation>Total distance t0-tS</translation>
    </message>
    <message>
        <source>向下</source>
        <translation>down</translation>
    </message>
    <message>
        <source>向上</source>
        <translation>up</translation>
    </message>
    <message>
        <source>渐进式安全钳</source>
        <translation>Progressive safety gear</translation>
    </message>
    <message>
        <source>驱动主机制动器</source>
        <translation>Machine brake</translation>
    </message>
    <message>
        <source>轿厢上行超速保护</source>
        <translation>Ascending car overspeed protection</translation>
    </message>
    <message>
        <source>耗能型缓冲器</source>
        <translation>Energy-dissipating buffer</translation>
    </message>
    <message>
        <source>轿厢意外移动保护</source>
        <translation>Unintended car movement protection</translation>
    </message>
    <message>
        <source>未选择</source>
        <translation>Not chosen</translation>
    </message>
    <message>
        <source>试验目的:</source>
        <translation>Test purpose:</translation>
    </message>
    <message>
        <source>运动:</source>
        <translation>Motion:</translation>
    </message>
    <message>
        <source>2.5 gn (超过的时间加粗标出)</source>
        <translation>2.5 gn (the time above it in bold)</translation>
    </message>
    <message>
        <source>记录内轿厢没有停止 (%1)</source>
        <translation>the car does not stop within the record (%1)</translation>
    </message>
    <message>
        <source>记录中没有制动 (没有至少 0.1 gn 的减速度)</source>
        <translation>no braking in the record (no deceleration of at least 0.1 gn)</translation>
    </message>
    <message>
        <source>记录中没有制动</source>
        <translation>no braking in the record</translation>
    </message>
    <message>
        <source>不是下落: 制动前轿厢以恒定速度运行</source>
        <translation>not a fall: the car ran at constant speed before the braking</translation>
    </message>
    <message>
        <source>没有下落时间</source>
        <translation>no fall time</translation>
    </message>
    <message>
        <source>未输入试验目的: 请选择本次制动试验的目的后再评定</source>
        <translation>the test purpose is not entered: choose what this brake test was for to judge it</translation>
    </message>
    <message>
        <source>限值文件中没有试验目的 “%1” 的规则集</source>
        <translation>no rule set for the test purpose &quot;%1&quot; in the limits file</translation>
    </message>
    <message>
        <source>此限值针对%1; 本记录为%2</source>
        <translation>the limit is set for a %1; this record is a %2</translation>
    </message>
    <message>
        <source>自由落体</source>
        <translation>free fall</translation>
    </message>
    <message>
        <source>低于 1 g 的下落</source>
        <translation>fall slower than free fall</translation>
    </message>
    <message>
        <source>运行中制停</source>
        <translation>stop from speed</translation>
    </message>
    <message>
        <source>未识别的运动</source>
        <translation>motion not found</translation>
    </message>
    <message>
        <source>按静止读数和记录的每 g 计数标定 (没有可用于标定的自由落体)</source>
        <translation>rest level and the record&apos;s counts per g (no free fall to calibrate on)</translation>
    </message>
    <message>
        <source>没有制动时间</source>
        <translation>no braking time</translation>
    </message>
    <message>
        <source>没有制动距离</source>
        <translation>no braking distance</translation>
    </message>
    <message>
        <source>未输入额定速度</source>
        <translation>rated speed not entered</translation>
    </message>
    <message>
        <source>此规则不适用于该额定速度</source>
        <translation>rule not for this rated speed</translation>
    </message>
    <message>
        <source>未输入规则集</source>
        <translation>no rule set entered</translation>
    </message>
    <message>
        <source>限值文件中没有规则集 “%1”</source>
        <translation>rule set &quot;%1&quot; is not in the limits file</translation>
    </message>
    <message>
        <source>未进行</source>
        <translation>not attempted</translation>
    </message>
    <message>
        <source>未进行: %1</source>
        <translation>not attempted: %1</translation>
    </message>
    <message>
        <source>未找到自由落体 (%1)</source>
        <translation>no free fall found (%1)</translation>
    </message>
    <message>
        <source>没有至少 0.05 s 接近 0 g 的区段</source>
        <translation>no stretch of at least 0.05 s near 0 g</translation>
    </message>
    <message>
        <source>自由落体的读数不低于静止的读数</source>
        <translation>free fall level not below the rest level</translation>
    </message>
    <message>
        <source>已找到静止段和自由落体段</source>
        <translation>rest and free fall found</translation>
    </message>
    <message>
        <source>未使用限值文件 %1 (%2); 采用程序自带的限值</source>
        <translation>limits file %1 not used (%2); the shipped limits apply</translation>
    </message>
    <message>
        <source>无法读取限值文件 %1; 采用程序自带的限值</source>
        <translation>cannot read limits file %1; the shipped limits apply</translation>
    </message>
    <message>
        <source>程序自带</source>
        <translation>shipped</translation>
    </message>
    <message>
        <source>加加速度</source>
        <translation>Jerk</translation>
    </message>
    <message>
        <source>Z 计权振动</source>
        <translation>Z weighted vibration</translation>
    </message>
    <message>
        <source>X 计权振动</source>
        <translation>X weighted vibration</translation>
    </message>
    <message>
        <source>Y 计权振动</source>
        <translation>Y weighted vibration</translation>
    </message>
    <message>
        <source>额定速度</source>
        <translation>rated speed</translation>
    </message>
    <message>
        <source>电梯检验报告</source>
        <translation>Lift Inspection Report</translation>
    </message>
    <message>
        <source>注册代码:</source>
        <translation>Registration code:</translation>
    </message>
    <message>
        <source>电梯</source>
        <translation>Lift</translation>
    </message>
    <message>
        <source>检验</source>
        <translation>Inspection</translation>
    </message>
    <message>
        <source>使用地点:</source>
        <translation>Site:</translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>建筑:</source>
        <translation>Building:</translation>
    </message>
    <message>
        <source>使用单位:</source>
        <translation>Owner:</translation>
    </message>
    <message>
        <source>制造单位:</source>
        <translation>Maker:</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>层数:</source>
        <translation>Floors:</translation>
    </message>
    <message>
        <source>投入使用年份:</source>
        <translation>In service since:</translation>
    </message>
    <message>
        <source>曳引驱动</source>
        <translation>traction</translation>
    </message>
    <message>
        <source>液压</source>
        <translation>hydraulic</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>other</translation>
    </message>
    <message>
        <source>验收检验</source>
        <translation>acceptance inspection</translation>
    </message>
    <message>
        <source>定期检验</source>
        <translation>periodic inspection</translation>
    </message>
    <message>
        <source>修理后检验</source>
        <translation>inspection after repair</translation>
    </message>
    <message>
        <source>其他检验</source>
        <translation>other inspection</translation>
    </message>
    <message>
        <source>检验编号:</source>
        <translation>Inspection no.:</translation>
    </message>
    <message>
        <source>检验日期:</source>
        <translation>Inspection date:</translation>
    </message>
    <message>
        <source>检验类别:</source>
        <translation>Kind of inspection:</translation>
    </message>
    <message>
        <source>检验人员:</source>
        <translation>Inspector:</translation>
    </message>
    <message>
        <source>备注:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>试验: 共 %1 项</source>
        <translation>Tests: %1</translation>
    </message>
    <message>
        <source>不合格 %1 项, 合格 %2 项, 不适用 %3 项, 无评定 %4 项</source>
        <translation>%1 failed, %2 passed, %3 not applicable, %4 without a verdict</translation>
    </message>
    <message>
        <source>检验结论:</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>检验人员签字:</source>
        <translation>Inspector's signature:</translation>
    </message>
    <message>
        <source>无评定</source>
        <translation>no verdict</translation>
    </message>
    <message>
        <source>无标准评定</source>
        <translation>no standard evaluation</translation>
    </message>
    <message>
        <source>试验汇总</source>
        <translation>Summary of the tests</translation>
    </message>
    <message>
        <source>不合格的试验排在前面, 以 ✗ 和灰底标出。</source>
        <translation>Failed tests come first, marked with ✗ on a grey ground.</translation>
    </message>
    <message>
        <source>试验</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>文件和记录</source>
        <translation>File and record</translation>
    </message>
    <message>
        <source>记录日期</source>
        <translation>Recorded</translation>
    </message>
    <message>
        <source>主要数值</source>
        <translation>Key figures</translation>
    </message>
    <message>
        <source>第 %1 项 (共 %2 项):</source>
        <translation>Test %1 of %2:</translation>
    </message>
    <message>
        <source>第 %1 项: 文件 %2 不存在, 其标准报告页未附上。</source>
        <translation>Test %1: the file %2 does not exist; its standard report pages are not included.</translation>
    </message>
    <message>
        <source>第 %1 项: 文件 %2 无法读取, 其标准报告页未附上。</source>
        <translation>Test %1: the file %2 cannot be read; its standard report pages are not included.</translation>
    </message>
    <message>
        <source>第 %1 项: 文件 %2 中没有第 %3 条记录, 其标准报告页未附上。</source>
        <translation>Test %1: the file %2 has no record %3; its standard report pages are not included.</translation>
    </message>
    <message>
        <source>第 %1 项: 文件 %2 的第 %3 条记录已不是登记的记录, 其标准报告页未附上。</source>
        <translation>Test %1: record %3 of the file %2 is no longer the registered one; its standard report pages are not included.</translation>
    </message>
    <message>
        <source>评定方法和限值来源</source>
        <translation>Method and sources of the limits</translation>
    </message>
    <message>
        <source>评定方法</source>
        <translation>Method of the figures</translation>
    </message>
    <message>
        <source>本报告的标准报告页:</source>
        <translation>Standard report pages of this report:</translation>
    </message>
    <message>
        <source>登记时的方法 (第 %1 项): %2</source>
        <translation>Method when registered (tests %1): %2</translation>
    </message>
    <message>
        <source>限值来源</source>
        <translation>Sources of the limits</translation>
    </message>
    <message>
        <source>没有用到限值的评定。</source>
        <translation>No verdict used a limit.</translation>
    </message>
    <message>
        <source>文件缺失的试验, 其限值来源未能列出。</source>
        <translation>The limits of tests whose file is missing are not listed.</translation>
    </message>
    <message>
        <source>第 %1 页 / 共 %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>这次检验还没有登记试验。</source>
        <translation>No test is registered in this inspection yet.</translation>
    </message>
</context>
<context>
    <name>tarvo::app::CompareCharts</name>
    <message>
        <source>速度 m/s</source>
        <translation>Speed m/s</translation>
    </message>
    <message>
        <source>加速度 Z m/s²</source>
        <translation>Acceleration Z m/s²</translation>
    </message>
    <message>
        <source>加加速度 m/s³</source>
        <translation>Jerk m/s³</translation>
    </message>
    <message>
        <source>振动 Z m/s²</source>
        <translation>Vibration Z m/s²</translation>
    </message>
    <message>
        <source>振动 X m/s²</source>
        <translation>Vibration X m/s²</translation>
    </message>
    <message>
        <source>振动 Y m/s²</source>
        <translation>Vibration Y m/s²</translation>
    </message>
    <message>
        <source>频谱 m/s²</source>
        <translation>Spectrum m/s²</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>加速度</source>
        <translation>Acceleration</translation>
    </message>
    <message>
        <source>加加速度</source>
        <translation>Jerk</translation>
    </message>
    <message>
        <source>振动 Z</source>
        <translation>Vibration Z</translation>
    </message>
    <message>
        <source>振动 X</source>
        <translation>Vibration X</translation>
    </message>
    <message>
        <source>振动 Y</source>
        <translation>Vibration Y</translation>
    </message>
    <message>
        <source>频率 Hz</source>
        <translation>Frequency Hz</translation>
    </message>
    <message>
        <source>时间 s (自起动)</source>
        <translation>Time s (from start)</translation>
    </message>
    <message>
        <source> (计权)</source>
        <translation> (weighted)</translation>
    </message>
    <message>
        <source>没有可比较的运行</source>
        <translation>No runs to compare</translation>
    </message>
    <message>
        <source>位置 m (行程下端起)</source>
        <translation>Position m (from the bottom of the travel)</translation>
    </message>
    <message>
        <source>最大的五个峰 (Hz, m/s²):&lt;br&gt;</source>
        <translation>The five highest peaks (Hz, m/s²):&lt;br&gt;</translation>
    </message>
    <message>
        <source>光标: t = %1 s, 位置 = %2 m</source>
        <translation>Cursor: t = %1 s, position = %2 m</translation>
    </message>
    <message>
        <source>光标: t = %1 s</source>
        <translation>Cursor: t = %1 s</translation>
    </message>
    <message>
        <source>运行比较</source>
        <translation>Run comparison</translation>
    </message>
    <message>
        <source>计权振动 %1 (%2) m/s²</source>
        <translation>Weighted vibration %1 (%2) m/s²</translation>
    </message>
    <message>
        <source>振动 %1 m/s² (计权与经典, 见图例)</source>
        <translation>Vibration %1 m/s² (weighted and classic, see legend)</translation>
    </message>
    <message>
        <source>振动 %1 m/s² (经典)</source>
        <translation>Vibration %1 m/s² (classic)</translation>
    </message>
    <message>
        <source>[B1, B2] = %1 … %2 s</source>
        <translation>[B1, B2] = %1 … %2 s</translation>
    </message>
    <message>
        <source>整个记录 %1 … %2 s</source>
        <translation>Whole record %1 … %2 s</translation>
    </message>
    <message>
        <source>无法写入文件 %1。</source>
        <translation>Cannot write the file %1.</translation>
    </message>
    <message>
        <source>%1 记录 %2</source>
        <translation>%1 record %2</translation>
    </message>
    <message>
        <source>制动运行 (虚线)</source>
        <translation>Brake runs (dashed)</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Rides</translation>
    </message>
    <message>
        <source>频谱 %1 m/s², [B1, B2]</source>
        <translation>Spectrum %1 m/s², [B1, B2]</translation>
    </message>
    <message>
        <source>频谱 %1 m/s², %2 … %3 s</source>
        <translation>Spectrum %1 m/s², %2 … %3 s</translation>
    </message>
</context>
<context>
    <name>tarvo::app::CompareWindow</name>
    <message>
        <source>运行比较</source>
        <translation>Run comparison</translation>
    </message>
    <message>
        <source>比较</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>添加文件...</source>
        <translation>Add files...</translation>
    </message>
    <message>
        <source>添加本文档记录...</source>
        <translation>Add records of this document...</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source> 时间偏移 s: </source>
        <translation> Time offset s: </translation>
    </message>
    <message>
        <source>振动对位置</source>
        <translation>Vibration over position</translation>
    </message>
    <message>
        <source>复位缩放</source>
        <translation>Reset zoom</translation>
    </message>
    <message>
        <source> 频谱: </source>
        <translation> Spectrum: </translation>
    </message>
    <message>
        <source>导出 PNG...</source>
        <translation>Export PNG...</translation>
    </message>
    <message>
        <source>导出 SVG...</source>
        <translation>Export SVG...</translation>
    </message>
    <message>
        <source>打印...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>没有打开的文档</source>
        <translation>No document is open</translation>
    </message>
    <message>
        <source>添加文件</source>
        <translation>Add files</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>记录 (如 1,3; 空为全部):</source>
        <translation>Records (e.g. 1,3; empty for all):</translation>
    </message>
    <message>
        <source>记录号应为从 1 起的数字, 以逗号分开</source>
        <translation>Record numbers are numbers from 1, separated by commas</translation>
    </message>
    <message>
        <source>添加本文档记录</source>
        <translation>Add records of this document</translation>
    </message>
    <message>
        <source>记录 (如 1,3):</source>
        <translation>Records (e.g. 1,3):</translation>
    </message>
    <message>
        <source>导出 PNG</source>
        <translation>Export PNG</translation>
    </message>
    <message>
        <source>导出 SVG</source>
        <translation>Export SVG</translation>
    </message>
    <message>
        <source>打印预览...</source>
        <translation>Print Preview...</translation>
    </message>
    <message>
        <source>%1  %2  %3</source>
        <translation>%1  %2  %3</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
</context>
<context>
    <name>tarvo::app::ImportDialog</name>
    <message>
        <source>导入记录</source>
        <translation>Import a recording</translation>
    </message>
    <message>
        <source>运行测量</source>
        <translation>Ride test</translation>
    </message>
    <message>
        <source>跌落测量</source>
        <translation>Brake test</translation>
    </message>
    <message>
        <source>从</source>
        <translation>From</translation>
    </message>
    <message>
        <source>到</source>
        <translation>To</translation>
    </message>
    <message>
        <source>测量模式</source>
        <translation>Test mode</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>一条记录最长 %1 s; 请缩短区间。</source>
        <translation>A record holds at most %1 s; shorten the span.</translation>
    </message>
    <message>
        <source>区间至少要 %1 s。</source>
        <translation>The span must be at least %1 s long.</translation>
    </message>
    <message>
        <source>保留 %1 s 到 %2 s (%3 s); 前后应各有静止的一段。</source>
        <translation>Keeping %1 s to %2 s (%3 s); leave some rest before and after the ride.</translation>
    </message>
    <message>
        <source>表头</source>
        <translation>header</translation>
    </message>
    <message>
        <source>指定</source>
        <translation>given</translation>
    </message>
    <message>
        <source>静止时的重力</source>
        <translation>gravity at rest</translation>
    </message>
    <message>
        <source>低频运动最大</source>
        <translation>largest slow motion</translation>
    </message>
    <message>
        <source>运动大小</source>
        <translation>size of the motion</translation>
    </message>
    <message>
        <source>静止水平</source>
        <translation>rest level</translation>
    </message>
    <message>
        <source>单位: %1 (%2); 重力: %3 (%4); 轴: %5 (%6)</source>
        <translation>Unit: %1 (%2); gravity: %3 (%4); axes: %5 (%6)</translation>
    </message>
    <message>
        <source>含</source>
        <translation>included</translation>
    </message>
    <message>
        <source>不含</source>
        <translation>removed</translation>
    </message>
    <message>
        <source>采样率 %1 /s, 时间抖动 %2 ms; 导入后为 800 /s。</source>
        <translation>Sample rate %1 /s, time-stamp jitter %2 ms; imported at 800 /s.</translation>
    </message>
    <message>
        <source>超过 0.2 s 的间断 (以直线连接):</source>
        <translation>Gaps longer than 0.2 s (bridged by straight lines):</translation>
    </message>
    <message>
        <source>导入(&amp;Import)...</source>
        <translation>&amp;Import...</translation>
    </message>
    <message>
        <source>把手机或记录仪的加速度 CSV 文件导入为一条记录</source>
        <translation>Import a phone&apos;s or a data logger&apos;s acceleration CSV file as a record</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv *.txt);;所有文件 (*)</source>
        <translation>CSV files (*.csv *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>无法导入 %1:
%2</source>
        <translation>Cannot import %1:
%2</translation>
    </message>
</context>
<context>
    <name>tarvo::app::InspectionSession</name>
    <message>
        <source>检验: %1 %2 %3</source>
        <translation>Inspection: %1 %2 %3</translation>
    </message>
    <message>
        <source>无法保存文档, 运行未登记: %1</source>
        <translation>Cannot save the document; the run was not registered: %1</translation>
    </message>
    <message>
        <source>没有进行中的检验</source>
        <translation>No inspection in progress</translation>
    </message>
    <message>
        <source>运行未能登记: %1</source>
        <translation>The run could not be registered: %1</translation>
    </message>
    <message>
        <source>%1 次运行已登记到检验 (%2)</source>
        <translation>%1 run(s) registered into the inspection (%2)</translation>
    </message>
</context>
<context>
    <name>tarvo::app::RegisterSettingsDialog</name>
    <message>
        <source>检验档案设置</source>
        <translation>Register settings</translation>
    </message>
    <message>
        <source>检验档案</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>SQLite 文件路径, 或 PostgreSQL 地址 (postgresql://主机/数据库)。密码不保存在这里: 请用 ~/.pgpass 或 PGPASSWORD。</source>
        <translation>The path of an SQLite file, or a PostgreSQL address (postgresql://host/database). Passwords are not kept here: use ~/.pgpass or PGPASSWORD.</translation>
    </message>
    <message>
        <source>连接测试</source>
        <translation>Test connection</translation>
    </message>
    <message>
        <source>各种检验的试验计划</source>
        <translation>Test plan of each kind of inspection</translation>
    </message>
    <message>
        <source>可用的试验: %1</source>
        <translation>Tests a plan may hold: %1</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>可以使用</source>
        <translation>Usable</translation>
    </message>
    <message>
        <source>没有服务器</source>
        <translation>No server</translation>
    </message>
    <message>
        <source>连接被拒绝</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>密码错误或缺少密码</source>
        <translation>Wrong or missing password</translation>
    </message>
    <message>
        <source>没有该数据库</source>
        <translation>No such database</translation>
    </message>
    <message>
        <source>地址中含有密码</source>
        <translation>The address holds a password</translation>
    </message>
    <message>
        <source>不是检验档案</source>
        <translation>Not a register</translation>
    </message>
    <message>
        <source>由更新版本的程序写入, 只能读取</source>
        <translation>Written by a newer program, read-only</translation>
    </message>
    <message>
        <source>无法使用</source>
        <translation>Cannot be used</translation>
    </message>
    <message>
        <source>%1 的试验计划有误: %2</source>
        <translation>The test plan of %1 is wrong: %2</translation>
    </message>
</context>
<context>
    <name>tarvo::app::RegisterWindow</name>
    <message>
        <source>检验档案</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>没有进行中的检验</source>
        <translation>No inspection in progress</translation>
    </message>
    <message>
        <source>搜索: 注册代码、地点、使用单位、制造单位...</source>
        <translation>Search: registration code, site, owner, maker...</translation>
    </message>
    <message>
        <source>注册代码</source>
        <translation>Registration code</translation>
    </message>
    <message>
        <source>地点</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>额定速度</source>
        <translation>Rated speed</translation>
    </message>
    <message>
        <source>上次检验</source>
        <translation>Last inspection</translation>
    </message>
    <message>
        <source>上次结论</source>
        <translation>Last result</translation>
    </message>
    <message>
        <source>新建电梯</source>
        <translation>New lift</translation>
    </message>
    <message>
        <source>检验档案设置...</source>
        <translation>Register settings...</translation>
    </message>
    <message>
        <source>注册代码:</source>
        <translation>Registration code:</translation>
    </message>
    <message>
        <source>地点:</source>
        <translation>Site:</translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>楼宇:</source>
        <translation>Building:</translation>
    </message>
    <message>
        <source>使用单位:</source>
        <translation>Owner:</translation>
    </message>
    <message>
        <source>制造单位:</source>
        <translation>Maker:</translation>
    </message>
    <message>
        <source>型号:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>额定速度 (m/s):</source>
        <translation>Rated speed (m/s):</translation>
    </message>
    <message>
        <source>额定载重 (kg):</source>
        <translation>Rated load (kg):</translation>
    </message>
    <message>
        <source>层站数:</source>
        <translation>Floors:</translation>
    </message>
    <message>
        <source>投入使用年份:</source>
        <translation>Year of commissioning:</translation>
    </message>
    <message>
        <source>规则集:</source>
        <translation>Rule set:</translation>
    </message>
    <message>
        <source>(未填)</source>
        <translation>(not entered)</translation>
    </message>
    <message>
        <source>曳引</source>
        <translation>Traction</translation>
    </message>
    <message>
        <source>液压</source>
        <translation>Hydraulic</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>保存电梯</source>
        <translation>Save lift</translation>
    </message>
    <message>
        <source>电梯</source>
        <translation>Lift</translation>
    </message>
    <message>
        <source>检验员</source>
        <translation>Inspector</translation>
    </message>
    <message>
        <source>新建检验</source>
        <translation>New inspection</translation>
    </message>
    <message>
        <source>日期:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>种类</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>设为当前检验</source>
        <translation>Make active</translation>
    </message>
    <message>
        <source>结束当前检验</source>
        <translation>End active inspection</translation>
    </message>
    <message>
        <source>比较两次检验...</source>
        <translation>Compare two inspections...</translation>
    </message>
    <message>
        <source>选中两次检验, 把它们的运行叠在一起比较</source>
        <translation>Select two inspections to overlay their runs</translation>
    </message>
    <message>
        <source>打印检验报告</source>
        <translation>Print inspection report</translation>
    </message>
    <message>
        <source>预览检验报告</source>
        <translation>Preview inspection report</translation>
    </message>
    <message>
        <source>请先选择一次检验</source>
        <translation>Select an inspection first</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>试验目的</source>
        <translation>Test purpose</translation>
    </message>
    <message>
        <source>移到该检验</source>
        <translation>Move to this inspection</translation>
    </message>
    <message>
        <source>从检验中移除</source>
        <translation>Remove from the inspection</translation>
    </message>
    <message>
        <source>只从检验档案中移除; .lif 文件中的记录保留</source>
        <translation>Removed from the register only; the record stays in its .lif file</translation>
    </message>
    <message>
        <source>下次记录的试验目的:</source>
        <translation>Purpose of the next run:</translation>
    </message>
    <message>
        <source>试验计划:</source>
        <translation>Test plan:</translation>
    </message>
    <message>
        <source>检验</source>
        <translation>Inspections</translation>
    </message>
    <message>
        <source>所有试验目的</source>
        <translation>All purposes</translation>
    </message>
    <message>
        <source>参数:</source>
        <translation>Figure:</translation>
    </message>
    <message>
        <source>点击一个点, 在主窗口中打开该次运行</source>
        <translation>Click a point to open its run in the main window</translation>
    </message>
    <message>
        <source>趋势</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>输入新电梯的注册代码和参数, 然后按 &quot;保存电梯&quot;</source>
        <translation>Enter the new lift's registration code and values, then press &quot;Save lift&quot;</translation>
    </message>
    <message>
        <source>注册代码不能为空</source>
        <translation>The registration code cannot be empty</translation>
    </message>
    <message>
        <source>&quot;%1&quot; 不是有效的数值: 电梯未保存</source>
        <translation>&quot;%1&quot; is not a valid number: the lift was not saved</translation>
    </message>
    <message>
        <source>电梯 %1 已加入检验档案</source>
        <translation>Lift %1 added to the register</translation>
    </message>
    <message>
        <source>电梯 %1 已保存</source>
        <translation>Lift %1 saved</translation>
    </message>
    <message>
        <source> (当前)</source>
        <translation> (active)</translation>
    </message>
    <message>
        <source>移到: %1 %2</source>
        <translation>Move to: %1 %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>请先选择或新建一台电梯</source>
        <translation>Select or enter a lift first</translation>
    </message>
    <message>
        <source>检验已开始: 现在记录的每次运行都登记到 %1</source>
        <translation>Inspection started: every run recorded now is registered into %1</translation>
    </message>
    <message>
        <source>当前检验: %1</source>
        <translation>Active inspection: %1</translation>
    </message>
    <message>
        <source>请先选择一次运行和目标检验</source>
        <translation>Select a run and the inspection to move it to first</translation>
    </message>
    <message>
        <source>运行已移动</source>
        <translation>Run moved</translation>
    </message>
    <message>
        <source>请先选择一次运行</source>
        <translation>Select a run first</translation>
    </message>
    <message>
        <source>运行已从检验中移除 (%1 中的记录保留)</source>
        <translation>Run removed from the inspection (its record stays in %1)</translation>
    </message>
    <message>
        <source>请选中两次检验 (按住 Ctrl 点击)</source>
        <translation>Select two inspections (Ctrl+click)</translation>
    </message>
    <message>
        <source>比较窗口最多显示 8 次运行</source>
        <translation>The comparison window shows 8 runs at most</translation>
    </message>
</context>
<context>
    <name>tarvo::app::StandardView</name>
    <message>
        <source>标准评定</source>
        <translation>Standard Evaluation</translation>
    </message>
    <message>
        <source>未输入</source>
        <translation>not entered</translation>
    </message>
    <message>
        <source>额定速度 (m/s):</source>
        <translation>Rated speed (m/s):</translation>
    </message>
    <message>
        <source>额定载重 (kg):</source>
        <translation>Rated load (kg):</translation>
    </message>
    <message>
        <source>规则集:</source>
        <translation>Rule set:</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>限值</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>评定</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>来源</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>默认 (%1)</source>
        <translation>Default (%1)</translation>
    </message>
    <message>
        <source>无法保存电梯参数: %1</source>
        <translation>Cannot save the lift values: %1</translation>
    </message>
    <message>
        <source>没有显示已存的记录</source>
        <translation>No stored record is shown</translation>
    </message>
    <message>
        <source>规则集中没有此项的限值</source>
        <translation>The rule set has no limit for this figure</translation>
    </message>
    <message>
        <source>记录 %1, %2</source>
        <translation>Record %1, %2</translation>
    </message>
    <message>
        <source>无标准评定: %1</source>
        <translation>No standard evaluation: %1</translation>
    </message>
    <message>
        <source>没有评定: %1</source>
        <translation>No evaluation: %1</translation>
    </message>
    <message>
        <source>规则集: %1</source>
        <translation>Rule set: %1</translation>
    </message>
    <message>
        <source>方法: %1</source>
        <translation>Method: %1</translation>
    </message>
    <message>
        <source>在曲线图上画出运行记录的这条标准曲线</source>
        <translation>Draw this standard curve of a ride record over the graph</translation>
    </message>
    <message>
        <source>曲线:</source>
        <translation>Curves:</translation>
    </message>
    <message>
        <source>导入自 %1: 每秒 %2 个采样, 时间抖动 %3 ms</source>
        <translation>Imported from %1: %2 samples/s, time-stamp jitter %3 ms</translation>
    </message>
</context>
<context>
    <name>tarvo::app::TrendChart</name>
    <message>
        <source>%1 记录 %2
%3: %4 (%5)</source>
        <translation>%1 record %2
%3: %4 (%5)</translation>
    </message>
    <message>
        <source>限值 %1</source>
        <translation>Limit %1</translation>
    </message>
</context>
</TS>
