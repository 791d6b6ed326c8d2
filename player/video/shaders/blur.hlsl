// 3 x 3 box blur; c1 holds one pixel's size.
sampler s0 : register(s0);
float4 p1 : register(c1);

float4 main(float2 tex : TEXCOORD0) : COLOR
{
    float4 sum = 0;
    for (int y = -1; y <= 1; y++)
        for (int x = -1; x <= 1; x++)
            sum += tex2D(s0, tex + float2(x, y) * p1.xy);
    return sum / 9.0;
}
