// Unsharp mask over the four direct neighbours; c1 holds one pixel's size.
sampler s0 : register(s0);
float4 p1 : register(c1);

float4 main(float2 tex : TEXCOORD0) : COLOR
{
    float2 d = p1.xy;
    float4 c = tex2D(s0, tex);
    float4 n = tex2D(s0, tex + float2(d.x, 0)) + tex2D(s0, tex - float2(d.x, 0)) + tex2D(s0, tex + float2(0, d.y)) +
               tex2D(s0, tex - float2(0, d.y));
    return saturate(c + (c - n / 4.0) * 0.6);
}
